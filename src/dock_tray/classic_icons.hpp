#pragma once
// The notification icons of Windows 10, read from Explorer's notification toolbars across the process
// boundary: the taskbar's visible toolbars, then the overflow area's (whose icons are hidden in the dock).

#include <optional>
#include <string>
#include <vector>

#include "platform/platform.hpp"

namespace orivane::dock_tray {

struct ClassicIcon {
  std::string key;  // owner handle in decimal, ":", icon id
  std::string tip;
  std::uint64_t icon = 0;  // the icon handle (valid in every process)
  platform::WindowHandle owner;
  std::uint32_t id = 0;
  std::uint32_t callback = 0;
  std::uint32_t version = 0;
  bool hidden = false;
  bool system = false;  // owned by Explorer itself
};

// Appends the toolbar's buttons to `list` (an icon already listed under its key is dropped): hidden buttons,
// dead owners and the program's own icons are left out. Each message waits at most 300 ms; the first that times
// out ends the read, so a hung Explorer costs one wait, not one per button. False when the toolbar cannot be read.
bool read_toolbar_buttons(platform::Platform& platform, platform::WindowHandle toolbar, bool hidden,
                          std::uint32_t own_process, std::vector<ClassicIcon>& list);

// None when the taskbar has no readable notification toolbar or no icon is found.
std::optional<std::vector<ClassicIcon>> read_classic_tray_icons(platform::Platform& platform);

}  // namespace orivane::dock_tray
