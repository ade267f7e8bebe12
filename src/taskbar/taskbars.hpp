#pragma once
// The taskbar windows of the system as the guard saves them: the main taskbar first, then those of the other
// monitors, leaving out the program's own tray host (which carries the window property `Tellumo.TrayHost`).

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/windows.hpp"

namespace orivane::taskbar {

inline constexpr std::string_view primary_taskbar_class = "Shell_TrayWnd";
inline constexpr std::string_view secondary_taskbar_class = "Shell_SecondaryTrayWnd";
inline constexpr std::string_view tray_host_property = "Tellumo.TrayHost";

struct SavedWindow {
  std::uint64_t handle = 0;
  std::uint32_t process = 0;
  std::string class_name;
  platform::Rect rect;  // screen pixels; all 0 when it cannot be read
  bool visible = false;
  std::optional<platform::RegionWords> region;  // none when the window has no region

  platform::WindowHandle window() const { return {handle}; }
};

// Windows of class Shell_TrayWnd, then Shell_SecondaryTrayWnd, each in z-order. Never fails.
std::vector<SavedWindow> enumerate_taskbars(platform::Windows& windows);

// The system's taskbar: the first "Shell_TrayWnd" that is not the program's own tray host.
std::optional<platform::WindowHandle> find_real_taskbar(platform::Windows& windows);

// The same window: handle, process and class equal (geometry does not count).
bool same_taskbar_window(const SavedWindow& a, const SavedWindow& b);

}  // namespace orivane::taskbar
