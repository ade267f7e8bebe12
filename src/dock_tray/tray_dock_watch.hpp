#pragma once
// Follows the dock's copy of the notification area (the reply of get_tray_dock) on a thread of its own, "tray-watch",
// which sleeps until the windows may have changed and hands the copy on only when it differs from the last one: the
// dock's tray row asks once and is then told, so an idle program is not woken every second.

#include <functional>

#include "core/thread.hpp"
#include "dock_tray/tray_snapshot.hpp"
#include "state/desktop.hpp"

namespace orivane::dock_tray {

using TellTrayDock = std::function<void(const boost::json::value& state)>;

// Tells the overlays "tray-dock" with the new copy.
TellTrayDock tell_overlays_tray_dock(const state::Desktop& desktop);

// The first copy is read on the new thread and only kept; returns once it is read, so a copy taken afterwards is
// never older than the one the watch compares the next with.
core::NamedThread watch_tray_dock(const state::Desktop& desktop, TraySnapshots& snapshots, TellTrayDock tell);

}  // namespace orivane::dock_tray
