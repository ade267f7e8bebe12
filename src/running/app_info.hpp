#pragma once
// What the running-windows list shows for an executable: its name and cached icon, found once per executable
// and process lifetime. The name is the version resource's FileDescription, else its ProductName, else the
// file's stem; the icon a 96 x 96 PNG in the icon cache under "running|" and the lower-case path, which is kept
// across runs while the executable's modification time stays. A failed icon stays absent and is not retried.

#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

#include "platform/platform.hpp"

namespace orivane::running {

struct AppInfo {
  std::string name;  // may be empty
  std::optional<std::string> icon;
};

// The lock is held only to look up and to insert, never while a name or an icon is made, so two callers may
// make the same entry; the later insert wins with equal content.
class AppInfoCache {
 public:
  // `key` is the path in lower case.
  AppInfo lookup(platform::Platform& platform, std::string_view icons_dir, std::string_view path,
                 const std::string& key);

 private:
  std::mutex m_lock;
  std::map<std::string, AppInfo, std::less<>> m_entries;
};

// The cache of the process, made on first use and never destroyed.
AppInfoCache& app_info_cache();

// The name alone, as the cache makes it.
std::string app_name_of(platform::Shell& shell, std::string_view path);

}  // namespace orivane::running
