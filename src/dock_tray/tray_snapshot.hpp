#pragma once
// The dock's copy of the notification area (`get_tray_dock`): the applications' icons with tips and pictures,
// and the taskbar's system buttons. Windows 10 icons come from Explorer's toolbars; from build 22000 on, where
// those are gone, from the program's own tray host. Pictures are cached, so a snapshot every second stays cheap.

#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "core/json/record.hpp"
#include "dock_tray/notification_area_host.hpp"
#include "platform/platform.hpp"

namespace orivane::dock_tray {

struct TrayIcon {
  std::string key;
  std::string tip;
  std::optional<std::string> icon;  // PNG data URL
  bool hidden = false;
  bool system = false;
};

struct TraySystemPart {
  std::string kind;
  std::string tip;
  std::optional<std::string> icon;
  std::uint32_t width = 0;  // the part window's client size, physical pixels
  std::uint32_t height = 0;
};

struct TrayDockState {
  bool available = false;
  std::vector<TrayIcon> icons;
  std::vector<TraySystemPart> system;
};

const core::json::Record<TrayIcon>& json_record(std::type_identity<TrayIcon>);
const core::json::Record<TraySystemPart>& json_record(std::type_identity<TraySystemPart>);
const core::json::Record<TrayDockState>& json_record(std::type_identity<TrayDockState>);

// Whether the machine's "CurrentBuildNumber" is 22000 or later; false when it is missing or not a number.
bool is_windows11_build(platform::Registry& registry);

// Builds snapshots and keeps the picture caches between them; safe to use from several threads at once.
class TraySnapshots {
 public:
  // The host is started by the first snapshot that finds no classic toolbar on Windows 11.
  explicit TraySnapshots(NotificationAreaHost& host) : m_host(host) {}
  TrayDockState snapshot(platform::Platform& platform);

 private:
  std::optional<std::string> icon_picture(platform::NotifyArea& area, const std::string& key, std::uint64_t icon);
  std::vector<TraySystemPart> system_parts(platform::Platform& platform);
  std::optional<std::string> part_picture(const std::string& kind, const platform::Bitmap& drawn);

  NotificationAreaHost& m_host;
  std::mutex m_icons_lock;
  // Keyed by the icon's key and handle: a handle freed by one program and reused by another never shows the
  // first program's picture.
  std::map<std::pair<std::string, std::uint64_t>, std::optional<std::string>> m_icons;
  std::mutex m_parts_lock;
  std::map<std::string, std::pair<std::uint64_t, std::optional<std::string>>, std::less<>> m_parts;
};

}  // namespace orivane::dock_tray
