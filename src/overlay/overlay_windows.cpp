/*
 * Brings the overlay windows in line with the monitors present. apply_overlay_windows stores the
 * fresh list, closes overlays whose label no longer occurs in it, then for each monitor secures
 * the native window, creates the page if there is none, and places and shows both. Running it
 * again reuses existing windows but applies their geometry, region and z-order anew. native_window
 * is the lookup from a label to its handle.
 */
#include "overlay/overlay_windows.hpp"

#include <algorithm>
#include <iostream>
#include <set>

#include "overlay/desktop_host.hpp"
#include "overlay/monitors.hpp"
#include "overlay/own_window.hpp"
#include "overlay/own_window_handles.hpp"
#include "overlay/popup_page.hpp"
#include "platform/page_host_window.hpp"

namespace orivane::overlay {
namespace {

using platform::Rect;
using platform::WindowHandle;

constexpr std::string_view overlay_prefix = "overlay-";
constexpr std::string_view overlay_title = "Orivane";

void report_create_failure(const std::string& reason) {
  std::cerr << "overlay create failed: " << reason << '\n' << std::flush;
}

// One pixel short of the monitor's height, so the system does not take the overlay for a full-screen window.
Rect overlay_rect(const scanner::MonitorInfo& monitor) {
  // A monitor 1080 pixels high gets an overlay of 1079; the lower bound keeps a height of 0 from
  // turning into -1.
  const std::int32_t height = std::max(monitor.h - 1, 0);
  return {monitor.x, monitor.y, monitor.x + std::max(monitor.w, 0), monitor.y + height};
}

// The page window works in logical pixels.
webshell::LogicalPosition logical_position(const scanner::MonitorInfo& monitor) {
  // The division needs no guard because monitor_record never stores a scale of 0. At scale 1.5, a
  // monitor starting at x 1920 gives 1280.
  return {monitor.x / monitor.scale, monitor.y / monitor.scale};
}
webshell::LogicalSize logical_size(const scanner::MonitorInfo& monitor) {
  const Rect rect = overlay_rect(monitor);
  return {rect.width() / monitor.scale, rect.height() / monitor.scale};
}

void create_page_window(webshell::Application& app, const scanner::MonitorInfo& monitor) {
  // The outcome arrives in the callback, so the caller goes on to queue operations for the label
  // without knowing whether the page was made.
  app.windows().create(transparent_popup_page(app, monitor.label, std::string(overlay_title), false)
                           .position(logical_position(monitor))
                           .inner_size(logical_size(monitor)),
                       [](core::Result<void> created) {
                         if (!created) report_create_failure(created.error().message);
                       });
}

platform::NewWindow native_window_of(const scanner::MonitorInfo& monitor) {
  return platform::page_host_window("Orivane", std::string(overlay_title), overlay_rect(monitor), 0);
}

void place_native_window(const state::Desktop& desktop, WindowHandle window, const scanner::MonitorInfo& monitor) {
  auto& windows = desktop.platform.windows;
  (void)windows.set_rect(window, overlay_rect(monitor));
  (void)windows.set_region(window, platform::Region{});
  // overlay_host changes only when the attach succeeds; otherwise the handle stored earlier stays.
  if (const auto host = attach_to_desktop_host(windows, window)) {
    desktop.state.overlay_host.with([&](WindowHandle& stored) { stored = *host; });
  }
  // The flag is added to the style read back from the window, so its other bits survive. If the
  // window cannot be read, the style is left alone.
  if (const auto info = windows.info(window)) {
    (void)windows.set_ex_style(window, info->ex_style | platform::window_ex_style::no_activate);
  }
  (void)windows.set_z_order(window, platform::ZPlace::bottom);
  (void)windows.show(window, platform::Visibility::shown);
}

// A label can be left in the page list, in the native table or in both, so both are searched and
// the set keeps each label once. Closing waits until the scan is over because close_own_window
// erases from native_windows, the very map being walked.
void close_overlays_not_in(const state::Desktop& desktop, const std::vector<scanner::MonitorInfo>& monitors) {
  const auto gone = [&monitors](std::string_view label) {
    return label.starts_with(overlay_prefix) &&
           std::none_of(monitors.begin(), monitors.end(), [label](const auto& m) { return m.label == label; });
  };
  std::set<std::string, std::less<>> labels;
  for (const auto& window : desktop.app.windows().list()) {
    if (gone(window.options.label())) labels.insert(window.options.label());
  }
  desktop.state.native_windows.with([&](const auto& native) {
    for (const auto& [label, window] : native) {
      if (gone(label)) labels.insert(label);
    }
  });
  for (const auto& label : labels) close_own_window(desktop, label);
}

}  // namespace

void apply_overlay_windows(const state::Desktop& desktop) {
  const auto monitors = enumerate_monitors(desktop.platform, taskbar_takeover(desktop.state));
  desktop.state.monitors.with([&](auto& stored) { stored = monitors; });
  close_overlays_not_in(desktop, monitors);
  auto& pages = desktop.app.windows();
  for (const auto& monitor : monitors) {
    // The native window comes first because ensure_native_window also tells the page host which
    // window the label's page belongs in, and that has to be known before the page is created.
    const auto native = ensure_native_window(desktop, monitor.label, native_window_of(monitor));
    if (!native) {
      report_create_failure(native.error().message);
      continue;
    }
    // Page window operations run on the main loop in call order, so these follow the creation.
    if (!pages.get(monitor.label)) create_page_window(desktop.app, monitor);
    pages.set_position(monitor.label, logical_position(monitor));
    pages.set_size(monitor.label, logical_size(monitor));
    place_native_window(desktop, *native, monitor);
    pages.apply(monitor.label, webshell::WindowOp::show);
  }
  // Runs after the loop so that the set takes in the windows just created and drops those just
  // closed.
  refresh_own_window_handles(desktop);
}

std::optional<WindowHandle> native_window(state::AppState& state, std::string_view label) {
  // The handle is copied out, so callers work on the window after the access to the map has ended.
  return state.native_windows.with([&](const auto& native) -> std::optional<WindowHandle> {
    const auto found = native.find(label);
    if (found == native.end()) return std::nullopt;
    return found->second;
  });
}

}  // namespace orivane::overlay
