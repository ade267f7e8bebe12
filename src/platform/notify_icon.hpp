#pragma once
// The program's own icon in the notification area, with its right-click menu. The icon lives as long as the
// value `show` gives; the system's clicks and the chosen menu command reach the handlers on the icon's own
// thread, so they only hand the work on.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/result.hpp"
#include "platform/context_menus.hpp"
#include "platform/types.hpp"

namespace orivane::platform {

// An entry of the icon's menu; command 0 is a separator.
struct NotifyIconMenuEntry {
  std::uint32_t command = 0;
  std::string text;
};

struct NotifyIconSetup {
  std::string tooltip;
  std::vector<NotifyIconMenuEntry> menu;
};

struct NotifyIconPointer {
  enum class Button { left, right, middle };
  Button button = Button::left;
  bool down = false;  // a press; false for the release
  bool operator==(const NotifyIconPointer&) const = default;
};

struct NotifyIconHandlers {
  std::function<void(std::uint32_t command)> on_command;  // only the menu's own commands
  std::function<void(NotifyIconPointer)> on_pointer;      // a right release also opens the menu
};

class NotifyIcon {
 public:
  virtual ~NotifyIcon() = default;
  virtual core::Result<void> set_tooltip(std::string_view tooltip) = 0;
  // The menu the icon opens, readable through ContextMenus::count and entry.
  virtual MenuHandle menu() const = 0;
  // The hidden window that hears the icon: the system's pointer messages and the menu's commands arrive there.
  virtual WindowHandle window() const = 0;
};

// The message the icon's window gets for a pointer event over the icon (the pointer message in lparam), and the
// one a chosen menu command arrives as (the command in wparam), as the system sends them.
inline constexpr std::uint32_t notify_icon_callback_message = 0x8000 + 0x31;  // WM_APP + 0x31
inline constexpr std::uint32_t menu_command_message = 0x0111;                 // WM_COMMAND

// The pointer event a callback message's lparam names, in the fourth version of the callback (the event in the
// low word): the presses, a selection by click or keyboard (NIN_SELECT, NIN_KEYSELECT) as the left release, the
// context menu asked for by a right click or the keyboard (WM_CONTEXTMENU) as the right release. None for the
// plain left and right releases, which that version follows with the selection or the context menu, and for
// other messages (hovering, double clicks).
std::optional<NotifyIconPointer> notify_icon_pointer(std::int64_t lparam);

class NotifyIcons {
 public:
  virtual ~NotifyIcons() = default;
  // Adds the icon with the program's own picture; fails when the menu or the window cannot be made. A
  // notification area that refuses the icon (a taskbar not ready yet at logon) fails nothing: the icon is added
  // when the area takes it (tried again for a minute, and whenever the taskbar starts anew).
  virtual core::Result<std::unique_ptr<NotifyIcon>> show(const NotifyIconSetup& setup, NotifyIconHandlers handlers) = 0;
};

}  // namespace orivane::platform
