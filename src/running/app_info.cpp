/*
 * Answers from a map keyed by executable, and on a miss makes the name and icon and stores them
 * for the next caller. The name comes from the first source that is not blank.
 */
#include "running/app_info.hpp"

#include "core/text.hpp"
#include "core/winpath.hpp"
#include "icons/icon_cache.hpp"
#include "windows_rules/version_name.hpp"

namespace orivane::running {
namespace {

std::string_view file_stem(std::string_view path) {
  // "app.v2.exe" gives "app.v2"; ".exe" has its only dot at 0 and is kept whole, so the stem is
  // not empty.
  const std::string_view name = core::winpath::file_name(path);
  const auto dot = name.rfind('.');
  return dot == std::string_view::npos || dot == 0 ? name : name.substr(0, dot);
}

}  // namespace

AppInfo AppInfoCache::lookup(platform::Platform& platform, std::string_view icons_dir, std::string_view path,
                             const std::string& key) {
  {
    // The inner block frees the lock before the slow work and before it is taken again below,
    // where holding it twice would deadlock.
    std::lock_guard guard(m_lock);
    if (const auto found = m_entries.find(key); found != m_entries.end()) return found->second;
  }
  AppInfo made{app_name_of(platform.shell, path),
               icons::cache_icon(platform.files, platform.shell, icons_dir, "running|" + key, path,
                                 icons::modification_seconds(platform.files, path))};
  std::lock_guard guard(m_lock);
  m_entries.insert_or_assign(key, made);
  return made;
}

AppInfoCache& app_info_cache() {
  // Never destroyed: a command still listing windows while the process ends must not find it freed.
  static AppInfoCache& cache = *new AppInfoCache;
  return cache;
}

std::string app_name_of(platform::Shell& shell, std::string_view path) {
  const auto version = windows_rules::exe_version_name(shell, path);
  // Trimming serves only the test: a description of two spaces is passed over for the product
  // name, while a chosen name keeps its own spaces.
  for (const std::string_view candidate :
       {version ? std::string_view(version->description) : std::string_view(),
        version ? std::string_view(version->product) : std::string_view(), file_stem(path)}) {
    if (!core::trim(candidate).empty()) return std::string(candidate);
  }
  return "";
}

}  // namespace orivane::running
