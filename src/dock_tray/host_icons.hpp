#pragma once
// The icons the program's own tray host has learned from the applications' notify-icon messages (on Windows 11,
// where Explorer's toolbars can no longer be read), in the order they were first added.

#include <array>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "dock_tray/notify_icon_block.hpp"

namespace orivane::dock_tray {

struct HostIcon {
  std::string key;  // "h", the owner handle as signed decimal, ":", the icon id
  std::string tip;
  std::optional<std::string> icon;  // PNG data URL
  std::int64_t owner = 0;
  std::uint32_t id = 0;
  std::uint32_t callback = 0;
  std::uint32_t version = 0;
  std::optional<std::array<std::uint8_t, 16>> guid;
  bool hidden = false;
};

// The icon's picture as a data URL, from its handle (never 0).
using IconCapture = std::function<std::optional<std::string>(std::int64_t icon)>;

class HostIcons {
 public:
  // Records one message: an icon is found by its GUID when both carry one, else by owner and id.
  void apply(const NotifyIconMessage& message, const IconCapture& capture);
  // Drops the icons whose owner `alive` denies, then gives copies of those `shown` accepts.
  std::vector<HostIcon> icons(const std::function<bool(std::int64_t owner)>& alive,
                              const std::function<bool(std::int64_t owner)>& shown);
  // Drops the icons whose owner `alive` denies.
  void prune(const std::function<bool(std::int64_t owner)>& alive);

 private:
  void drop_dead(const std::function<bool(std::int64_t owner)>& alive);  // with the lock held

  std::mutex m_lock;
  std::vector<HostIcon> m_icons;
};

}  // namespace orivane::dock_tray
