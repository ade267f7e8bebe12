/*
 * Takes one snapshot of the top-level windows and goes through it once for each taskbar class, so
 * the result is grouped by class while windows of one class keep the snapshot's order.
 */
#include "overlay/taskbars.hpp"

#include <array>
#include <string_view>

namespace orivane::overlay {

std::vector<TaskbarWindow> enumerate_taskbars(platform::Windows& windows) {
  constexpr std::array<std::string_view, 2> taskbar_classes{"Shell_TrayWnd", "Shell_SecondaryTrayWnd"};
  const auto top_level = windows.top_level_windows();
  std::vector<TaskbarWindow> taskbars;
  for (const auto class_name : taskbar_classes) {
    for (const auto window : top_level) {
      const auto info = windows.info(window);
      // A window whose info cannot be read is skipped.
      if (!info || info->class_name != class_name || windows.property(window, "Tellumo.TrayHost")) continue;
      taskbars.push_back({info->class_name, window, info->process_id, info->rect, info->visible, info->region});
    }
  }
  return taskbars;
}

}  // namespace orivane::overlay
