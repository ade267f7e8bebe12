#pragma once
// Clicks on the dock's copy of the notification area, handed on to the real thing: an icon's click becomes the
// notification messages its owner expects (their form depends on the icon's version), and a system button's
// click is posted to the button window, or on Windows 11 becomes the shortcut that opens its panel.

#include <cstdint>
#include <string_view>
#include <vector>

#include "core/result.hpp"
#include "dock_tray/notification_area_host.hpp"
#include "platform/platform.hpp"

namespace orivane::dock_tray {

// The mouse messages posted for a button text ("left", "double", "right"; any other acts as "left"), in order.
std::vector<std::uint32_t> click_messages(std::string_view button, std::uint32_t version);

struct MessageParameters {
  std::uint64_t wparam = 0;
  std::int64_t lparam = 0;
};
// Version 4 and later carry the cursor in wParam and the icon id beside the message; older ones the id alone.
MessageParameters click_parameters(std::uint32_t version, platform::Point cursor, std::uint32_t id,
                                   std::uint32_t message);

// What a click is handed to: the icon's owner window and how it asked to be told.
struct ClickTarget {
  platform::WindowHandle owner;
  std::uint32_t id = 0;
  std::uint32_t callback = 0;
  std::uint32_t version = 0;
};

// Posts the click's messages to the owner; posting failures are ignored, as the owner may have just quit.
void post_icon_click(platform::Platform& platform, const ClickTarget& target, std::string_view button);

// The classic path: looks the key up in Explorer's toolbars ("读取系统通知区失败" when they cannot be read,
// "该托盘图标已退出" when the icon is gone).
core::Result<void> click_classic_icon(platform::Platform& platform, std::string_view key, std::string_view button);

// The tray host's path (keys beginning with "h"): "该托盘图标已退出" when the icon is gone.
core::Result<void> click_host_icon(platform::Platform& platform, NotificationAreaHost& host, std::string_view key,
                                   std::string_view button);

// kind is "keyboard", "ime", "input", "clock", "notify" or "quick"; "该系统按钮当前不可用" when nothing can
// stand for it.
core::Result<void> click_system_part(platform::Platform& platform, std::string_view kind, std::string_view button);

}  // namespace orivane::dock_tray
