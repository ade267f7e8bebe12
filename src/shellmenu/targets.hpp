#pragma once
// What a right click names and where on the screen it happened: the path of a desktop item or a dock pin,
// and a page point turned into a physical screen point.

#include <optional>
#include <string>
#include <vector>

#include "config/records.hpp"
#include "core/result.hpp"
#include "platform/files.hpp"
#include "platform/shell.hpp"
#include "platform/types.hpp"
#include "scanner/desktop_item.hpp"

namespace orivane::shellmenu {

inline constexpr std::string_view no_target_text = "没有指定右键对象";
inline constexpr std::string_view pin_gone_text = "该常用软件已被移除";
inline constexpr std::string_view item_gone_text = "该图标已不在桌面上，请刷新后重试";

struct MenuTarget {
  std::string path;
  bool pin = false;  // a pin's target, whose shortcut is followed once the lock is released
};

// Under the main lock: an item id wins over a pin id.
core::Result<MenuTarget> resolve_menu_target(const scanner::ItemMap& items, const std::vector<config::Pin>& pins,
                                             const std::optional<std::string>& item_id,
                                             const std::optional<std::string>& pin_id);

// A pin's ".lnk" target (any case) stands for the file it leads to while that file exists.
std::string follow_pin_shortcut(platform::Shell& shell, platform::Files& files, const std::string& target);

// The page point (x, y) of a window whose client area starts at `inner` (physical pixels) on a monitor scaled by
// `scale`, as a physical screen point. Each sum is taken in 64 bits and clamped to 32.
platform::Point window_scale_factor(std::optional<double> scale, std::optional<platform::Point> inner, double x,
                                    double y);

}  // namespace orivane::shellmenu
