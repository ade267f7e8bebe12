/*
 * Applies a change to a page window and to the native window recorded under the same label.
 * Moving, resizing and showing look the handle up through native_window; a label without one gets
 * only the page change, and that counts as success. Moving and resizing read the native rectangle
 * first, because set_rect takes all four edges while a move keeps the size and a resize keeps the
 * corner. ensure_native_window fills the table and close_own_window removes the label's entry.
 */
#include "overlay/own_window.hpp"

#include "overlay/desktop_host.hpp"
#include "overlay/monitor_geometry.hpp"
#include "overlay/overlay_windows.hpp"

namespace orivane::overlay {

using platform::WindowHandle;
namespace ex_style = platform::window_ex_style;

core::Result<WindowHandle> ensure_native_window(const state::Desktop& desktop, std::string_view label,
                                                const platform::NewWindow& new_window) {
  auto& windows = desktop.platform.windows;
  auto known = native_window(desktop.state, label);
  // A recorded handle whose window can no longer be read counts as gone, and insert_or_assign
  // below replaces the stale entry.
  if (!known || !windows.info(*known)) {
    auto made = windows.create_window(new_window);
    if (!made) return made.error();
    desktop.state.native_windows.with([&](auto& native) { native.insert_or_assign(std::string(label), *made); });
    known = *made;
  }
  // Where pages are shown natively, this is the window the label's page is shown in.
  desktop.app.page_host().use_window(std::string(label), *known);
  return *known;
}

void close_own_window(const state::Desktop& desktop, std::string_view label) {
  desktop.app.windows().apply(std::string(label), webshell::WindowOp::close);
  std::optional<WindowHandle> native;
  // The entry leaves the map before the window is destroyed, so a later lookup cannot return the
  // dying handle, and destroy_window runs outside the access to the map.
  desktop.state.native_windows.with([&](auto& windows) {
    const auto found = windows.find(label);
    if (found != windows.end()) {
      native = found->second;
      windows.erase(found);
    }
  });
  if (native) (void)desktop.platform.windows.destroy_window(*native);
}

core::Result<void> move_window_to(const state::Desktop& desktop, std::string_view label, platform::Point at,
                                  double scale) {
  const double by = usable_scale(scale);
  // At scale 1.5, the point 300, 150 is recorded for the page as 200, 100.
  desktop.app.windows().set_position(std::string(label), {at.x / by, at.y / by});
  const auto native = native_window(desktop.state, label);
  if (!native) return core::ok();
  auto& windows = desktop.platform.windows;
  const auto info = windows.info(*native);
  if (!info) return info.error();
  // Widened to 64 bits so that at.x + width cannot wrap before clamp_to_screen cuts it back.
  const std::int64_t width = info->rect.width();
  const std::int64_t height = info->rect.height();
  return windows.set_rect(*native, {at.x, at.y, clamp_to_screen(at.x + width), clamp_to_screen(at.y + height)});
}

core::Result<void> set_window_size(const state::Desktop& desktop, std::string_view label, std::uint32_t width,
                                   std::uint32_t height, double scale) {
  const double by = usable_scale(scale);
  desktop.app.windows().set_size(std::string(label), {width / by, height / by});
  const auto native = native_window(desktop.state, label);
  if (!native) return core::ok();
  auto& windows = desktop.platform.windows;
  const auto info = windows.info(*native);
  if (!info) return info.error();
  const platform::Rect at = info->rect;
  // Only the right and bottom edges move. A window at left 100 given a width of 400 ends at 500.
  return windows.set_rect(*native, {at.left, at.top, clamp_to_screen(std::int64_t{at.left} + width),
                                    clamp_to_screen(std::int64_t{at.top} + height)});
}

core::Result<void> show_own_window(const state::Desktop& desktop, std::string_view label,
                                   platform::Visibility visibility) {
  const bool shown = visibility == platform::Visibility::shown;
  desktop.app.windows().apply(std::string(label), shown ? webshell::WindowOp::show : webshell::WindowOp::hide);
  const auto native = native_window(desktop.state, label);
  if (!native) return core::ok();
  return desktop.platform.windows.show(*native, visibility);
}

bool own_window_visible(const state::Desktop& desktop, std::string_view label) {
  // The native window's answer decides when there is one; the page record's flag is consulted only
  // without it.
  if (const auto native = native_window(desktop.state, label)) return desktop.platform.windows.is_visible(*native);
  const auto page = desktop.app.windows().get(label);
  return page && page->visible;
}

core::Result<void> set_no_activate(platform::Windows& windows, WindowHandle window, bool on) {
  // The new value is built from the current style, so a window that cannot be read is an error and
  // gets no style written.
  const auto info = windows.info(window);
  if (!info) return info.error();
  const std::uint32_t style = on ? info->ex_style | ex_style::no_activate : info->ex_style & ~ex_style::no_activate;
  return windows.set_ex_style(window, style);
}

void release_foreground_to_desktop(platform::Windows& windows, WindowHandle window) {
  // Another window may hold the foreground by now, and leaving early keeps this call from taking
  // it away. When no desktop host is found, the foreground also stays where it is.
  if (windows.foreground() != window) return;
  if (const auto desktop = find_desktop_def_view(windows)) (void)windows.set_foreground(desktop->host);
}

}  // namespace orivane::overlay
