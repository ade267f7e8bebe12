#pragma once
// The taskbar windows of the system: the main taskbar first, then those of the other monitors, leaving out
// the program's own tray host (which carries the window property `Tellumo.TrayHost`).

#include <optional>
#include <string>
#include <vector>

#include "platform/windows.hpp"

namespace orivane::overlay {

struct TaskbarWindow {
  std::string class_name;
  platform::WindowHandle handle;
  std::uint32_t process_id = 0;
  platform::Rect rect;  // screen pixels; all 0 when it cannot be read
  bool visible = false;
  std::optional<platform::Region> region;
};

// Windows of class Shell_TrayWnd, then Shell_SecondaryTrayWnd, each in z-order. Never fails.
std::vector<TaskbarWindow> enumerate_taskbars(platform::Windows& windows);

}  // namespace orivane::overlay
