#pragma once
// Starting Task Manager from the dock's system entry: directly when the program may, else through the
// consent prompt; each outcome the user can meet has its own text.

#include "core/result.hpp"
#include "platform/shell.hpp"

namespace orivane::dock_tray {

core::Result<void> open_task_manager(platform::Shell& shell);

}  // namespace orivane::dock_tray
