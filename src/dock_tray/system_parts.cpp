/*
 * Goes from the real taskbar to its notification window, looks up each button by class and filters
 * the finds at the end. A missing button only leaves out its own entry; without the taskbar or the
 * notification window the list is empty.
 */
#include "dock_tray/system_parts.hpp"

#include "taskbar/taskbars.hpp"

namespace orivane::dock_tray {

std::vector<SystemPartWindow> find_tray_system_parts(platform::Platform& platform) {
  auto& windows = platform.windows;
  const auto taskbar = taskbar::find_real_taskbar(windows);
  const auto notify = taskbar ? windows.find_child(*taskbar, "TrayNotifyWnd") : std::nullopt;
  if (!notify) return {};
  const auto title = [&](platform::WindowHandle window) {
    const auto info = windows.info(window);
    return info ? info->title : std::string();
  };
  std::vector<SystemPartWindow> found;
  if (const auto keyboard = windows.find_child(*notify, "TIPBand"))
    found.push_back({"keyboard", *keyboard, title(*keyboard)});
  // These two buttons sit one level deeper, inside the input indicator's window, and carry fixed
  // tips instead of their window titles.
  if (const auto input = windows.find_child(*notify, "TrayInputIndicatorWClass")) {
    if (const auto ime = windows.find_child(*input, "IMEModeButton")) found.push_back({"ime", *ime, "输入法模式"});
    if (const auto button = windows.find_child(*input, "InputIndicatorButton")) {
      found.push_back({"input", *button, "输入法"});
    }
  }
  if (const auto clock = windows.find_child(*notify, "TrayClockWClass"))
    found.push_back({"clock", *clock, title(*clock)});
  if (const auto button = windows.find_child(*notify, "TrayButton"))
    found.push_back({"notify", *button, title(*button)});
  // One pass applies the same test to each kind and keeps the order. A window can exist yet show
  // nothing, for instance with a client area of 0 by 40; one whose size cannot be read is dropped
  // too.
  std::erase_if(found, [&](const SystemPartWindow& part) {
    if (!windows.is_visible(part.window)) return true;
    const auto size = platform.notify_area.client_size(part.window);
    return !size || size->width < 1 || size->height < 1;
  });
  return found;
}

}  // namespace orivane::dock_tray
