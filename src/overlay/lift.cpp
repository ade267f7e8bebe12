#include "overlay/lift.hpp"

#include <algorithm>
#include <cmath>

#include "overlay/desktop_host.hpp"
#include "overlay/monitor_geometry.hpp"
#include "overlay/overlay_windows.hpp"

namespace orivane::overlay {
namespace {

using platform::WindowHandle;

bool is_overlay(std::string_view label) { return label.starts_with("overlay-"); }

double overlay_scale(state::AppState& state, std::string_view label) {
  return state.monitors.with([&](const auto& monitors) {
    for (const auto& monitor : monitors) {
      if (monitor.label == label) return usable_scale(monitor.scale);
    }
    return 1.0;
  });
}

bool covers(platform::Windows& windows, std::uint32_t own_process, WindowHandle overlay, platform::Point point) {
  const auto hit = windows.window_from_point(point);
  if (!hit) return false;
  const WindowHandle root = windows.root_of(*hit);
  if (root == overlay) return false;
  const auto info = windows.info(root);
  if (!info || info->process_id == own_process) return false;
  return info->class_name != "Progman" && info->class_name != "WorkerW";
}

}  // namespace

void overlay_raise(const state::Desktop& desktop, std::string_view label, Lift lift) {
  if (!is_overlay(label)) return;
  desktop.app.on_main_loop([desktop, label = std::string(label), lift] {
    if (const auto window = native_window(desktop.state, label)) lift_overlay(desktop, *window, lift);
  });
}

void lift_overlay(const state::Desktop& desktop, WindowHandle window, Lift lift) {
  auto& windows = desktop.platform.windows;
  auto& layer = desktop.state.window_layer;
  if (lift == Lift::raise) {
    (void)windows.pin_topmost(window, true);
    {
      std::lock_guard guard(layer.lifted_lock);
      if (std::find(layer.lifted_windows.begin(), layer.lifted_windows.end(), window) == layer.lifted_windows.end())
        layer.lifted_windows.push_back(window);
    }
    (void)windows.set_owner(window, WindowHandle{});
    (void)windows.set_z_order(window, platform::ZPlace::topmost);
    return;
  }
  {
    std::lock_guard guard(layer.lifted_lock);
    std::erase(layer.lifted_windows, window);
  }
  (void)windows.pin_topmost(window, false);
  (void)windows.set_z_order(window, platform::ZPlace::bottom);
  if (const auto host = attach_to_desktop_host(windows, window)) {
    desktop.state.overlay_host.with([&](auto& stored) { stored = *host; });
  }
}

bool is_lifted(state::AppState& state, WindowHandle window) {
  std::lock_guard guard(state.window_layer.lifted_lock);
  const auto& lifted = state.window_layer.lifted_windows;
  return std::find(lifted.begin(), lifted.end(), window) != lifted.end();
}

void release_page_hold(const state::Desktop& desktop, std::string_view label) {
  if (!is_overlay(label)) return;
  const auto window = native_window(desktop.state, label);
  if (!window || !is_lifted(desktop.state, *window)) return;
  lift_overlay(desktop, *window, Lift::lower);
  (void)desktop.platform.windows.set_region(*window, platform::Region{});
}

std::array<platform::Point, 5> covered_sample_points(platform::Point origin, double scale, const LogicalRect& rect) {
  const double inset = std::min({6.0, rect.w / 2, rect.h / 2});
  const double right = rect.x + rect.w - inset;
  const double bottom = rect.y + rect.h - inset;
  const std::array<std::array<double, 2>, 5> logical{{{rect.x + rect.w / 2, rect.y + rect.h / 2},
                                                      {rect.x + inset, rect.y + inset},
                                                      {right, rect.y + inset},
                                                      {rect.x + inset, bottom},
                                                      {right, bottom}}};
  const double by = usable_scale(scale);
  std::array<platform::Point, 5> out;
  std::transform(logical.begin(), logical.end(), out.begin(), [&](const auto& point) {
    return platform::Point{clamp_to_screen(origin.x + std::round(point[0] * by)),
                           clamp_to_screen(origin.y + std::round(point[1] * by))};
  });
  return out;
}

bool is_rect_covered(const state::Desktop& desktop, std::string_view label, const LogicalRect& rect) {
  if (!is_overlay(label)) return false;
  const auto overlay = native_window(desktop.state, label);
  if (!overlay) return false;
  auto& windows = desktop.platform.windows;
  platform::Point origin;
  if (const auto info = windows.info(*overlay)) origin = {info->rect.left, info->rect.top};
  const std::uint32_t own_process = desktop.platform.processes.own_process_id();
  const auto points = covered_sample_points(origin, overlay_scale(desktop.state, label), rect);
  return std::any_of(points.begin(), points.end(),
                     [&](platform::Point point) { return covers(windows, own_process, *overlay, point); });
}

}  // namespace orivane::overlay
