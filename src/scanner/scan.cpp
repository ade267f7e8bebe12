#include "scanner/scan.hpp"

#include <algorithm>
#include <chrono>
#include <unordered_set>

#include "classify/classify.hpp"
#include "core/text.hpp"
#include "core/winpath.hpp"
#include "scanner/entry_reading.hpp"
#include "windows_rules/registry_values.hpp"

namespace orivane::scanner {
namespace {

constexpr std::string_view hide_desktop_icons_key =
    "Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\HideDesktopIcons\\NewStartPanel";
constexpr std::string_view recycle_bin = "::{645FF040-5081-101B-9F08-00AA002F954E}";

enum class Listing { space_folder, drive_root };

std::uint64_t unix_seconds_of(std::chrono::system_clock::time_point time) {
  const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(time.time_since_epoch()).count();
  return seconds > 0 ? static_cast<std::uint64_t>(seconds) : 0;
}

bool hidden_or_system(const platform::FileInfo& entry) {
  return (entry.attributes & (platform::file_attribute::hidden | platform::file_attribute::system)) != 0;
}

std::string_view name_without(std::string_view name, std::string_view ext) {
  return name.substr(0, name.size() - ext.size() - 1);
}

// Builds and classifies the item of one listed entry in place, over whatever the cache held for it: every
// field is set, and a first scan moves no finished item into the cache.
void build_item(DesktopItem& item, const ScanLookups& lookups, const platform::FileInfo& entry, std::string_view path,
                std::string_view id, std::uint64_t mtime, Listing listing) {
  item.id = id;
  item.path = path;
  item.mtime = mtime;
  item.icon.reset();
  if (entry.is_real_directory()) {
    item.name = entry.name;
    item.kind = item_kind::folder;
    item.ext.clear();
    item.category =
        listing == Listing::drive_root
            ? classify::classify_root_folder(entry.name, classify::read_root_folder_contents(item.path, lookups))
            : "folder";
    item.learn_key = learn_key({.lower_name = core::to_lower(item.name)});
    return;
  }
  item.ext = core::winpath::extension(entry.name);
  const bool link_file = item.ext == "lnk" || item.ext == "url";
  item.name = link_file ? name_without(entry.name, item.ext) : std::string_view(entry.name);
  item.kind = item.ext == "lnk" ? item_kind::shortcut : item.ext == "url" ? item_kind::url : item_kind::file;
  const classify::ItemFacts facts = read_entry_facts(lookups, item.path, item.name, item.ext);
  item.category = classify::classify_item(facts, lookups);
  item.learn_key = learn_key({.lower_name = facts.name, .target = facts.target, .url = facts.url});
}

}  // namespace

const DesktopItem* ScannedItems::find(const std::string& id) const {
  for (const DesktopItem& item : shell_entries) {
    if (item.id == id) return &item;
  }
  if (cached == nullptr) return nullptr;
  const auto found = cached->find(id);
  return found == cached->end() ? nullptr : &found->second.item;
}

std::vector<ShellEntry> shown_namespace_items(platform::Registry& registry) {
  std::vector<ShellEntry> shown;
  for (const ShellEntry& entry : shell_desktop_entries) {
    const auto value =
        windows_rules::read_registry_dword(registry, hide_desktop_icons_key, entry.parsing_name.substr(2));
    const bool visible = value ? *value == 0 : core::equals_ignore_case(entry.parsing_name, recycle_bin);
    if (visible) shown.push_back(entry);
  }
  return shown;
}

ScannedItems scan_desktop(ScanCache& scan_cache, std::span<const std::string> folders,
                          const std::optional<std::string>& drive_root, platform::Platform& platform) {
  // Every entry lies in one of a few folders, which then resolve once rather than once per entry.
  const platform::ReadBatch read_batch(platform.files);
  ScannedItems scanned;
  for (const ShellEntry& entry : shown_namespace_items(platform.registry)) {
    scanned.shell_entries.push_back(shell_entry_item(entry));
  }

  std::unordered_set<std::string> scanned_folders;
  std::string folder_set;
  for (const auto& folder : folders) {
    auto id = core::to_lower(core::winpath::trim_trailing_separators(folder));
    folder_set += id + '\n';
    scanned_folders.insert(std::move(id));
  }
  if (drive_root) folder_set += "root:" + core::to_lower(*drive_root);
  ScanCache::Entries& cached_items = scan_cache.entries_for(folder_set);
  const std::uint64_t scan = scan_cache.next_scan();
  scanned.scan = scan;
  std::size_t marked = 0;  // entries this scan marked

  const ScanLookups lookups(platform);
  std::string path;  // both reused for every entry: one found in the cache allocates nothing
  std::string id;
  const auto scan_folder = [&](const std::string& folder, Listing listing) {
    auto listed = platform.files.list(folder);
    if (!listed) return;
    // Room for every entry up front: a first scan would otherwise rehash the whole cache a dozen times.
    cached_items.reserve(cached_items.size() + listed->size());
    for (const platform::FileInfo& entry : *listed) {
      if (hidden_or_system(entry)) continue;
      core::winpath::assign_join(path, folder, entry.name);
      core::winpath::assign_path_id(id, path);
      if (listing == Listing::drive_root &&
          (scanned_folders.contains(id) ||
           (entry.is_real_directory() && classify::is_skipped_in_drive_root(entry.name)))) {
        continue;
      }
      const auto [cached, added] = cached_items.try_emplace(id);
      if (cached->second.scan == scan) continue;  // listed already: the first listing wins
      cached->second.scan = scan;
      ++marked;
      const std::uint64_t mtime = unix_seconds_of(entry.last_write);
      // The path must match too: a rename that changes only letter case keeps the id and the last-write
      // time, and the item must show the new name.
      DesktopItem& item = cached->second.item;
      if (added || item.mtime != mtime || item.path != path) {
        build_item(item, lookups, entry, path, cached->first, mtime, listing);
        scanned.entries_changed = true;
      }
      scanned.entries.push_back(&item);
    }
  };
  for (const auto& folder : folders) scan_folder(folder, Listing::space_folder);
  if (drive_root) scan_folder(*drive_root, Listing::drive_root);

  // Every entry listed this time is marked: when they are all there is, none went and none need looking at.
  if (marked != cached_items.size()) {
    std::erase_if(cached_items, [&](const auto& entry) { return entry.second.scan != scan; });
    scanned.entries_changed = true;
  }
  scanned.cached = &cached_items;
  return scanned;
}

}  // namespace orivane::scanner
