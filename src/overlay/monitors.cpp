/*
 * Turns the platform's monitor descriptions into the records the overlays are built from.
 * enumerate_monitors settles the primary's name first, then for each display works out the work
 * area, converts it in monitor_record and marks the primary. Taskbars are looked up only when the
 * caller passes a held takeover, which taskbar_takeover reads from the shared state. same_monitors
 * compares two such lists.
 */
#include "overlay/monitors.hpp"

#include <algorithm>
#include <string>

#include "taskbar/taskbars.hpp"

namespace orivane::overlay {
namespace {

using platform::Rect;

constexpr std::uint32_t standard_dpi = 96;

std::vector<Rect> taskbar_rects(platform::Windows& windows) {
  std::vector<Rect> rects;
  for (const auto& taskbar : taskbar::enumerate_taskbars(windows)) rects.push_back(taskbar.rect);
  return rects;
}

bool overlaps(Rect bar, Rect monitor) {
  // The comparisons are strict, so a bar that merely touches the monitor's edge, such as one on
  // the display next to it, does not count.
  return bar.top < monitor.bottom && bar.left < monitor.right && bar.right > monitor.left && bar.bottom > monitor.top;
}

// The device name of the monitor at the screen origin, else of the one the system calls primary; empty
// when neither has a name.
std::string primary_device_name(const std::vector<platform::MonitorDesc>& monitors) {
  auto found = std::find_if(monitors.begin(), monitors.end(), [](const platform::MonitorDesc& m) {
    return m.rect.contains({0, 0});
  });
  if (found == monitors.end()) {
    found = std::find_if(monitors.begin(), monitors.end(), [](const platform::MonitorDesc& m) { return m.primary; });
  }
  return found == monitors.end() ? std::string() : found->device_name;
}

scanner::MonitorInfo monitor_record(const platform::MonitorDesc& monitor, Rect work, std::size_t position) {
  // A DPI of 0 would make every logical size infinite, so it counts as the standard one.
  const double scale = static_cast<double>(monitor.dpi == 0 ? standard_dpi : monitor.dpi) / standard_dpi;
  // At 144 DPI the scale is 1.5, so a work area 1920 pixels wide becomes 1280. The origin is taken
  // from the monitor's corner, not the screen's, before it gets here.
  const auto logical = [scale](std::int32_t pixels) { return static_cast<double>(pixels) / scale; };
  const std::string index = std::to_string(position);
  // The position in the list gives the label, and also the name when the device has none, so a
  // record's name is never empty.
  return {.name = monitor.device_name.empty() ? "display-" + index : monitor.device_name,
          .label = "overlay-" + index,
          .x = monitor.rect.left,
          .y = monitor.rect.top,
          .w = monitor.rect.width(),
          .h = monitor.rect.height(),
          .scale = scale,
          .work = {logical(work.left - monitor.rect.left), logical(work.top - monitor.rect.top), logical(work.width()),
                   logical(work.height())},
          .primary = false};
}

}  // namespace

TaskbarTakeover taskbar_takeover(state::AppState& state) {
  return state.taskbar_guard.with(
      [](const auto& guard) { return guard ? TaskbarTakeover::held : TaskbarTakeover::none; });
}

Rect widen_work_area(Rect monitor, Rect work, const std::vector<Rect>& bars) {
  for (const Rect bar : bars) {
    if (!overlaps(bar, monitor)) continue;
    // On a 1920 by 1080 monitor with work.bottom at 1040, a bar from 1040 to 1080 moves
    // work.bottom to 1080. The bar has to meet the work area exactly and reach the monitor's edge;
    // with a gap between them the area stays as it is.
    if (bar.width() >= monitor.width() / 2) {
      if (work.bottom == bar.top && bar.bottom >= monitor.bottom) work.bottom = monitor.bottom;
      if (bar.top <= monitor.top && work.top == bar.bottom) work.top = monitor.top;
    } else if (bar.height() >= monitor.height() / 2) {
      if (bar.left <= monitor.left && work.left == bar.right) work.left = monitor.left;
      if (work.right == bar.left && bar.right >= monitor.right) work.right = monitor.right;
    }
  }
  return work;
}

std::vector<scanner::MonitorInfo> enumerate_monitors(platform::Platform& platform, TaskbarTakeover takeover) {
  const auto listed = platform.monitors.list();
  if (!listed) return {};
  const std::string primary_name = primary_device_name(*listed);
  std::vector<scanner::MonitorInfo> records;
  for (std::size_t position = 0; position < listed->size(); ++position) {
    const auto& monitor = (*listed)[position];
    const Rect work = takeover == TaskbarTakeover::held
                          ? widen_work_area(monitor.rect, monitor.work, taskbar_rects(platform.windows))
                          : monitor.work;
    auto record = monitor_record(monitor, work, position);
    // primary_name is empty when the chosen monitor has no device name. Nothing is marked here
    // then, and the step after the loop picks the first record.
    record.primary = !primary_name.empty() && record.name == primary_name;
    records.push_back(std::move(record));
  }
  if (!records.empty() && std::none_of(records.begin(), records.end(), [](const auto& m) { return m.primary; })) {
    records.front().primary = true;
  }
  return records;
}

bool same_monitors(const std::vector<scanner::MonitorInfo>& a, const std::vector<scanner::MonitorInfo>& b) {
  // The form with both end iterators also compares lengths, so a display added or removed makes
  // the lists differ.
  return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](const auto& x, const auto& y) {
    return x.name == y.name && x.primary == y.primary && x.x == y.x && x.y == y.y && x.w == y.w && x.h == y.h &&
           x.scale == y.scale && x.work == y.work;
  });
}

}  // namespace orivane::overlay
