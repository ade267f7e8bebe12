#include "overlay/ball.hpp"

#include <algorithm>
#include <cmath>

#include "overlay/desktop_host.hpp"
#include "overlay/monitor_geometry.hpp"
#include "overlay/overlay_windows.hpp"
#include "overlay/own_window.hpp"
#include "overlay/own_window_handles.hpp"
#include "overlay/popup_page.hpp"
#include "platform/page_host_window.hpp"

namespace orivane::overlay {
namespace {

constexpr std::string_view ball_label = "ball";
constexpr double logical_width = 520;
constexpr double logical_height = 760;
constexpr double logical_disc = 76;

std::int32_t truncated(double value) { return clamp_to_screen(std::trunc(value)); }

platform::Point default_centre(const scanner::MonitorInfo& primary) {
  const double scale = usable_scale(primary.scale);
  const auto& work = primary.work;
  return {clamp_to_screen(std::int64_t{primary.x} + truncated((work.x + work.w - 64) * scale)),
          clamp_to_screen(std::int64_t{primary.y} + truncated((work.y + 0.62 * work.h) * scale))};
}

bool exists(const state::Desktop& desktop) {
  const auto native = native_window(desktop.state, ball_label);
  return native && desktop.platform.windows.info(*native);
}

void build_page_window(const state::Desktop& desktop, const BallPlacement& place) {
  desktop.app.windows().create(transparent_popup_page(desktop.app, std::string(ball_label), "Orivane Ball", true)
                                   .inner_size({logical_width, logical_height})
                                   .position({place.window.left / place.scale, place.window.top / place.scale}));
}

void create_ball(const state::Desktop& desktop, const BallPlacement& place) {
  namespace ex_style = platform::window_ex_style;
  const auto native = ensure_native_window(
      desktop, ball_label, platform::page_host_window("Orivane", "Orivane Ball", place.window, ex_style::topmost));
  if (!native) return;
  build_page_window(desktop, place);
  const auto width = static_cast<std::uint32_t>(place.window.width());
  const auto height = static_cast<std::uint32_t>(place.window.height());
  (void)set_window_size(desktop, ball_label, width, height, place.scale);
  (void)move_window_to(desktop, ball_label, {place.window.left, place.window.top}, place.scale);
  auto& windows = desktop.platform.windows;
  (void)make_tool_window(windows, *native);
  (void)set_no_activate(windows, *native, true);
  (void)windows.set_region(*native, fences::window_region(std::vector{place.disc}));
  (void)show_own_window(desktop, ball_label, platform::Visibility::shown);
  refresh_own_window_handles(desktop);
}

}  // namespace

std::optional<BallPlacement> place_ball(const std::vector<scanner::MonitorInfo>& monitors,
                                        std::optional<std::array<std::int32_t, 2>> saved) {
  const auto primary = std::find_if(monitors.begin(), monitors.end(), [](const auto& m) { return m.primary; });
  if (primary == monitors.end()) return std::nullopt;
  BallPlacement place;
  place.centre = saved && monitor_holding(monitors, (*saved)[0], (*saved)[1])
                     ? platform::Point{(*saved)[0], (*saved)[1]}
                     : default_centre(*primary);
  const auto* holder = monitor_holding(monitors, place.centre.x, place.centre.y);
  place.scale = usable_scale(holder != nullptr ? holder->scale : primary->scale);
  const std::int32_t width = truncated(logical_width * place.scale);
  const std::int32_t height = truncated(logical_height * place.scale);
  const std::int64_t left = std::int64_t{place.centre.x} - width / 2;
  const std::int64_t top = std::int64_t{place.centre.y} - height / 2;
  place.window = {clamp_to_screen(left), clamp_to_screen(top), clamp_to_screen(left + width),
                  clamp_to_screen(top + height)};
  const std::int32_t disc = truncated(logical_disc * place.scale);
  place.disc = {.x = width / 2 - disc / 2, .y = height / 2 - disc / 2, .w = disc, .h = disc, .ellipse = true};
  return place;
}

void show_ball_window(const state::Desktop& desktop) {
  std::lock_guard serial(desktop.state.window_layer.ball_lock);
  bool wanted = false;
  std::optional<std::array<std::int32_t, 2>> saved;
  desktop.state.main.with([&](const auto& main) {
    wanted = main.config.settings.show_ball;
    saved = main.config.ball;
  });
  if (exists(desktop)) {
    if (!wanted) close_own_window(desktop, ball_label);
    return;
  }
  if (!wanted) return;
  const auto monitors = desktop.state.monitors.copy();
  if (const auto place = place_ball(monitors, saved)) create_ball(desktop, *place);
}

}  // namespace orivane::overlay
