#pragma once
// The command bodies of the desktop application itself: the state fetch, the global switches of the desktop
// (theme, fences shown, organise, status card, learned categories), quitting, the pointer watches, and the
// settings and widget updates with the native work that follows them.

#include "commands/table.hpp"

namespace orivane::lib {

core::Result<void> register_app_commands(commands::CommandTable& table);

}  // namespace orivane::lib
