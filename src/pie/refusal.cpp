/*
 * Decides whether the hot key stays with the foreground program. `read_foreground` collects the
 * facts and `refusal_reason` judges them without asking the system again, so the rules can be run
 * on made-up facts. A window or monitor that could not be read leaves its fields at their
 * defaults, and these never cause a refusal by themselves. The rectangle helpers serve to pick the
 * monitor that the window is measured against.
 */
#include "pie/refusal.hpp"

#include <algorithm>
#include <array>
#include <limits>

namespace orivane::pie {
namespace {

// The shell's state while a full-screen Direct3D program runs.
constexpr std::uint32_t running_d3d_full_screen = 3;

// Matched exactly, so names must be in lower case with their extension. The array size has to
// equal the number of names: a spare entry would be an empty string and match a program whose name
// is unknown.
constexpr std::array<std::string_view, 18> browsers = {
    "arc.exe",      "brave.exe",     "opera.exe",     "360se.exe",      "quark.exe",        "chrome.exe",
    "msedge.exe",   "liebao.exe",    "firefox.exe",   "vivaldi.exe",    "thorium.exe",      "iexplore.exe",
    "chromium.exe", "360chrome.exe", "qqbrowser.exe", "360chromex.exe", "2345explorer.exe", "sogouexplorer.exe"};

// Shared edges count as covered, and so does a window that reaches past the monitor, such as -8 to
// 1928 over 0 to 1920.
bool covers(const platform::Rect& outer, const platform::Rect& inner) {
  return outer.left <= inner.left && outer.top <= inner.top && outer.right >= inner.right &&
         outer.bottom >= inner.bottom;
}

std::int64_t overlap(const platform::Rect& a, const platform::Rect& b) {
  // Widened to 64 bits before subtracting, so far-apart coordinates cannot overflow. Both sides
  // are checked for being positive because two negative ones would multiply to a false area.
  const std::int64_t w = std::int64_t{std::min(a.right, b.right)} - std::max(a.left, b.left);
  const std::int64_t h = std::int64_t{std::min(a.bottom, b.bottom)} - std::max(a.top, b.top);
  return w > 0 && h > 0 ? w * h : 0;
}

// How far apart two rectangles are along both axes; 0 when they touch or overlap.
std::int64_t gap(const platform::Rect& a, const platform::Rect& b) {
  // On each axis the larger positive difference counts. The result is the squared distance, enough
  // for comparing: 30 across and 40 down give 2500.
  const std::int64_t dx = std::max<std::int64_t>({0, std::int64_t{b.left} - a.right, std::int64_t{a.left} - b.right});
  const std::int64_t dy = std::max<std::int64_t>({0, std::int64_t{b.top} - a.bottom, std::int64_t{a.top} - b.bottom});
  return dx * dx + dy * dy;
}

// The monitor the window lies on most, else the closest one.
std::optional<platform::Rect> nearest_monitor(platform::Monitors& monitors, const platform::Rect& window) {
  const auto listed = monitors.list();
  if (!listed || listed->empty()) return std::nullopt;
  const platform::MonitorDesc* best = nullptr;
  std::int64_t best_overlap = 0;
  std::int64_t best_gap = std::numeric_limits<std::int64_t>::max();
  for (const auto& monitor : *listed) {
    const auto area = overlap(window, monitor.rect);
    const auto distance = gap(window, monitor.rect);
    // Distance decides only while no monitor overlaps the window. For a window from x 1800 to 2200
    // across monitors meeting at 1920, the shares are 120 and 280 wide, so the second wins. On a
    // tie the monitor listed first stays.
    if (best == nullptr || area > best_overlap || (best_overlap == 0 && area == 0 && distance < best_gap)) {
      best = &monitor;
      best_overlap = area;
      best_gap = distance;
    }
  }
  // Never null here: the list is not empty and its first monitor is always taken.
  return best->rect;
}

}  // namespace

bool is_listed_browser(std::string_view program) {
  return std::find(browsers.begin(), browsers.end(), program) != browsers.end();
}

std::optional<std::string> refusal_reason(const ForegroundFacts& facts, const std::vector<std::string>& excluded) {
  if (facts.notification_state == running_d3d_full_screen) return "独占全屏程序";
  // An unknown program is skipped, so an empty entry in the list cannot refuse it. Entries must be
  // in the same normalized form as the name.
  if (!facts.program.empty() && std::find(excluded.begin(), excluded.end(), facts.program) != excluded.end()) {
    return facts.program + " 在排除名单中";
  }
  if (!facts.has_window) return std::nullopt;
  // The desktop's own windows can cover a monitor without a title bar and would otherwise pass for
  // full-screen programs.
  if (facts.class_name == "Progman" || facts.class_name == "WorkerW") return std::nullopt;
  // A maximized window or one with its whole title bar is an ordinary window, whatever it covers.
  const bool maximized = (facts.style & platform::window_style::maximize) != 0;
  // The caption style is more than one bit, so the whole mask is compared; a window with a mere
  // border has only part of it.
  const bool captioned = (facts.style & platform::window_style::caption) == platform::window_style::caption;
  if (maximized || captioned || !facts.window_rect || !facts.monitor_rect) return std::nullopt;
  if (covers(*facts.window_rect, *facts.monitor_rect) && !is_listed_browser(facts.program)) {
    return "全屏窗口 " + facts.program;
  }
  return std::nullopt;
}

ForegroundFacts read_foreground(platform::Platform& platform, std::optional<platform::WindowHandle> window,
                                std::string program) {
  ForegroundFacts facts;
  if (const auto state = platform.shell.user_notification_state()) facts.notification_state = *state;
  facts.program = std::move(program);
  // A null handle counts as no window, the same as none at all.
  facts.has_window = window.has_value() && *window;
  if (!facts.has_window) return facts;
  const auto info = platform.windows.info(*window);
  if (!info) return facts;
  facts.class_name = info->class_name;
  facts.style = info->style;
  facts.window_rect = info->rect;
  facts.monitor_rect = nearest_monitor(platform.monitors, info->rect);
  return facts;
}

}  // namespace orivane::pie
