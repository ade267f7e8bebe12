/*
 * Works out where taskbars and their notification areas lie, and moves a bar that sticks out of
 * its monitor. The bars' rectangles come from the SavedWindow values passed in and are not read
 * again, so the answers are as fresh as that snapshot. clamp_to_monitor chooses the monitor, lets
 * clamped_position compute the target from rectangles alone, and makes the one write to a window;
 * the other queries only read.
 */
#include "taskbar/taskbar_geometry.hpp"

#include <algorithm>
#include <array>
#include <string_view>

#include "taskbar/nearest_monitor.hpp"

namespace orivane::taskbar {
namespace {

// Root windows a press on which keeps a reveal going: a menu, the taskbars and the shell's panels and
// overflow pop-ups that open from them.
constexpr std::array<std::string_view, 8> shell_pop_up_classes{"#32768",
                                                               "Shell_TrayWnd",
                                                               "ControlCenterWindow",
                                                               "Shell_SecondaryTrayWnd",
                                                               "NotifyIconOverflowWindow",
                                                               "Windows.UI.Core.CoreWindow",
                                                               "XamlExplorerHostIslandWindow",
                                                               "TopLevelWindowForOverflowXamlIsland"};

// One axis: the start that keeps [start, start + length) inside [low, high), moving only when it sticks out.
std::optional<std::int32_t> clamp_axis(std::int32_t start, std::int32_t end, std::int32_t low, std::int32_t high) {
  // The low edge is tested first, so a bar that sticks out at both ends is aligned with the low
  // one.
  if (start < low) return low;
  // With a bar from 1060 to 1100 on an axis from 0 to 1080, the length is 40 and the new start is
  // 1040.
  if (end > high) return high - (end - start);
  return std::nullopt;
}

}  // namespace

std::optional<platform::Rect> notify_area_rect(platform::Windows& windows, const SavedWindow& taskbar) {
  const auto child = windows.find_child(taskbar.window(), "TrayNotifyWnd");
  if (!child) return std::nullopt;
  const auto info = windows.info(*child);
  if (!info) return std::nullopt;
  const platform::Rect bar = taskbar.rect;
  const platform::Rect area = info->rect;
  // The comparison is strict, so a square bar gives none, and so does the all-zero rectangle of a
  // bar that could not be read.
  const bool horizontal = bar.height() < bar.width();
  const bool inside =
      area.left >= bar.left && area.top >= bar.top && area.right <= bar.right && area.bottom <= bar.bottom;
  const bool non_empty = area.left < area.right && area.top < area.bottom;
  if (!horizontal || !inside || !non_empty) return std::nullopt;
  // A bar at (0, 1040, 1920, 1080) with its area at (1700, 1040, 1920, 1080) gives (1700, 0, 1920,
  // 40).
  return platform::Rect{area.left - bar.left, area.top - bar.top, area.right - bar.left, area.bottom - bar.top};
}

bool cursor_over_taskbar(platform::Windows& windows, const std::vector<SavedWindow>& taskbars) {
  const auto cursor = windows.cursor_position();
  if (!cursor) return true;
  // The rectangles alone decide here, so a point inside a bar counts even where another window
  // covers it.
  if (std::any_of(taskbars.begin(), taskbars.end(), [&](const SavedWindow& t) { return t.rect.contains(*cursor); })) {
    return true;
  }
  const auto under = windows.window_from_point(*cursor);
  if (!under) return false;
  // The window under the pointer may be a child deep inside a pop-up, while the list names root
  // classes, so the lookup climbs to the root first.
  const auto root = windows.info(windows.root_of(*under));
  if (!root) return false;
  return std::find(shell_pop_up_classes.begin(), shell_pop_up_classes.end(), root->class_name) !=
         shell_pop_up_classes.end();
}

std::optional<platform::Point> clamped_position(platform::Rect bar, platform::Rect monitor) {
  // A square bar counts as horizontal here. Only the axis across the bar is checked, so one that
  // sticks out lengthwise alone is left where it is.
  if (bar.width() >= bar.height()) {
    const auto top = clamp_axis(bar.top, bar.bottom, monitor.top, monitor.bottom);
    if (top) return platform::Point{bar.left, *top};
  } else {
    const auto left = clamp_axis(bar.left, bar.right, monitor.left, monitor.right);
    if (left) return platform::Point{*left, bar.top};
  }
  return std::nullopt;
}

void clamp_to_monitor(platform::Windows& windows, const std::vector<platform::MonitorDesc>& monitors,
                      const SavedWindow& taskbar) {
  // The result is an index into `monitors`, so it must be used with this same list.
  const auto monitor = nearest_monitor(taskbar.rect, monitors);
  if (!monitor) return;
  const auto to = clamped_position(taskbar.rect, monitors[*monitor].rect);
  if (!to) return;
  const platform::Rect bar = taskbar.rect;
  (void)windows.set_rect(taskbar.window(), {to->x, to->y, to->x + bar.width(), to->y + bar.height()});
}

}  // namespace orivane::taskbar
