/*
 * Finds taskbars among the top-level windows by class name, passing over those whose tray host
 * property is not zero, and copies their state into SavedWindow values. Such a value is a
 * snapshot: same_taskbar_window can tell whether two of them mean one window even after it has
 * moved.
 */
#include "taskbar/taskbars.hpp"

#include <array>

namespace orivane::taskbar {

std::vector<SavedWindow> enumerate_taskbars(platform::Windows& windows) {
  constexpr std::array<std::string_view, 2> taskbar_classes{primary_taskbar_class, secondary_taskbar_class};
  // One list serves both class passes, so z-order within each class comes from the same moment.
  const auto top_level = windows.top_level_windows();
  std::vector<SavedWindow> taskbars;
  for (const auto class_name : taskbar_classes) {
    for (const auto window : top_level) {
      const auto info = windows.info(window);
      // A window can vanish between the listing and this read; it is then skipped.
      if (!info || info->class_name != class_name) continue;
      if (windows.property(window, tray_host_property).value_or(0) != 0) continue;
      auto region = windows.region_data(window);
      // A region that cannot be read is stored as none, just like a window without one.
      taskbars.push_back({window.value, info->process_id, info->class_name, info->rect, info->visible,
                          region ? std::move(*region) : std::nullopt});
    }
  }
  return taskbars;
}

std::optional<platform::WindowHandle> find_real_taskbar(platform::Windows& windows) {
  for (const auto window : windows.top_level_windows()) {
    const auto info = windows.info(window);
    if (!info || info->class_name != primary_taskbar_class) continue;
    if (windows.property(window, tray_host_property).value_or(0) == 0) return window;
  }
  return std::nullopt;
}

bool same_taskbar_window(const SavedWindow& a, const SavedWindow& b) {
  // The system may reuse a handle after its window is gone, so process and class are compared too.
  return a.handle == b.handle && a.process == b.process && a.class_name == b.class_name;
}

}  // namespace orivane::taskbar
