/*
 * Builds the context the shell-menu commands run on and registers them. The target lookup searches
 * the items and pins in the main state and follows a pin's shortcut; the point lookup finds the
 * window's corner and its monitor's scale and leaves the arithmetic to `window_scale_factor`. Both
 * lookups keep their own copy of `desktop`, since they are called long after registration has
 * returned.
 */
#include "shellmenu/shell_menu_setup.hpp"

#include <cmath>

#include "core/winpath.hpp"
#include "shellmenu/shell_menu_commands.hpp"

namespace orivane::shellmenu {
namespace {

// The client area's physical top-left corner: an overlay's native window where there is one, else the
// window's own position; the scale of the monitor that holds that corner.
platform::Point screen_point(const state::Desktop& desktop, const std::string& label, double x, double y) {
  std::optional<platform::Point> inner;
  // Only the handle is taken out here; the platform is asked about it after the callback has
  // ended.
  const auto native = desktop.state.native_windows.with([&](const auto& windows) {
    const auto found = windows.find(label);
    return found != windows.end() ? std::optional(found->second) : std::nullopt;
  });
  if (native) {
    if (const auto info = desktop.platform.windows.info(*native)) {
      inner = platform::Point{info->rect.left, info->rect.top};
    }
  }
  // Also reached when a native handle is known but the platform gives no information on it.
  if (!inner) {
    if (const auto window = desktop.app.windows().get(label)) {
      inner = platform::Point{static_cast<std::int32_t>(std::lround(window->position.x)),
                              static_cast<std::int32_t>(std::lround(window->position.y))};
    }
  }
  // Stays empty when no corner was found or no monitor holds it, and the scale then counts as 1.
  // Should monitors overlap, the last match wins.
  std::optional<double> scale;
  for (const auto& monitor : desktop.state.monitors.copy()) {
    const platform::Rect rect{monitor.x, monitor.y, monitor.x + monitor.w, monitor.y + monitor.h};
    if (inner && rect.contains(*inner)) scale = monitor.scale;
  }
  return window_scale_factor(scale, inner, x, y);
}

}  // namespace

core::Result<void> register_shell_menu(commands::CommandTable& table, const state::Desktop& desktop) {
  ShellMenuContext context;
  context.target_path = [desktop](const std::optional<std::string>& item_id,
                                  const std::optional<std::string>& pin_id) -> core::Result<std::string> {
    const auto target = desktop.state.main.with([&](const state::MainState& main) {
      return resolve_menu_target(main.items, main.config.pins, item_id, pin_id);
    });
    if (!target) return target.error();
    // An item's path is returned as it stands, even if it is a shortcut; only a pin is followed.
    if (!target->pin) return target->path;
    // Done outside the state callback, because it reads the shortcut and checks its target on
    // disk.
    return follow_pin_shortcut(desktop.platform.shell, desktop.platform.files, target->path);
  };
  context.screen_point = [desktop](const std::string& label, double x, double y) {
    return screen_point(desktop, label, x, y);
  };
  // Created once and shared by all the commands, so they talk to the host through the same client.
  context.client = std::make_shared<ShellMenuClient>(desktop.platform.processes, desktop.platform.context_menus,
                                                     core::winpath::join(desktop.state.data_dir, "menu-icons"));
  return register_shell_menu_commands(table, std::move(context));
}

}  // namespace orivane::shellmenu
