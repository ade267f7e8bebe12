#pragma once
// How a process test quits the running program (the system's request or the tray's quit) and sees its tray icon.

#include <string_view>

#include "running_app.hpp"
#include "support/sim_world.hpp"

namespace orivane::testing_support {

enum class QuitBy { termination_signal, tray_menu };

void quit_by(RunningApp& app, QuitBy quit);

// Whether the world has a window of that class (the notify icon's is "OrivaneNotifyIcon").
bool has_window_of_class(testing::SimWorld& sim, std::string_view class_name);

}  // namespace orivane::testing_support
