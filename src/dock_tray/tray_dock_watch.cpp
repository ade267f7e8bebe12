/*
 * Joins tray snapshots, written as JSON, to a window watch, and holds the caller until the first
 * read is done.
 */
#include "dock_tray/tray_dock_watch.hpp"

#include <future>
#include <memory>
#include <utility>

#include "core/json/json.hpp"
#include "state/window_watch.hpp"

namespace orivane::dock_tray {

TellTrayDock tell_overlays_tray_dock(const state::Desktop& desktop) {
  return [desktop](const boost::json::value& state) {
    desktop.app.emit_filter([](std::string_view label) { return label.starts_with("overlay-"); }, "tray-dock", state);
  };
}

core::NamedThread watch_tray_dock(const state::Desktop& desktop, TraySnapshots& snapshots, TellTrayDock tell) {
  auto first_read = std::make_shared<std::promise<void>>();
  // The snapshots are held by reference, so they must outlive the returned thread.
  auto read = [&platform = desktop.platform, &snapshots, first_read, reads = 0]() mutable {
    auto copy = core::json::write_value(snapshots.snapshot(platform));
    // A promise can be fulfilled once; a second set_value would throw, so later reads skip it.
    if (reads++ == 0) first_read->set_value();
    return copy;
  };
  auto watch = state::watch_windows(desktop.platform.windows, "tray-watch", {{std::move(read), std::move(tell)}});
  first_read->get_future().wait();
  return watch;
}

}  // namespace orivane::dock_tray
