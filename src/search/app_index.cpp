/*
 * Builds the list of applications from two sources and stores it in the search index.
 * collect_shortcuts walks the Programs folders into a map keyed by lower-case name; make_app_list
 * resolves each Applications-folder item against that map, the known folders and the file system,
 * then appends the shortcuts. build_app_index runs these steps in order and replaces the stored
 * list only once the new one is complete.
 */
#include "search/app_index.hpp"

#include <set>
#include <utility>

#include "core/text.hpp"
#include "core/winpath.hpp"
#include "search/search_state.hpp"

namespace orivane::search {
namespace {

constexpr std::string_view apps_folder_prefix = "shell:AppsFolder\\";
constexpr std::string_view store_app_path = "Microsoft Store 应用";
constexpr std::string_view other_app_path_prefix = "应用 · ";

struct PendingFolder {
  std::string path;
  int depth = 0;
};

// The lower-case name is made first, while `name` still holds its text. Entries with a
// shell:AppsFolder target pass no `reveal`, as they have no file path to give.
AppEntry named_entry(std::string name, std::string target, std::string path, std::optional<std::string> reveal) {
  std::string name_lc = core::to_lower(name);
  return {std::move(name), std::move(name_lc), std::move(target), std::move(path), std::move(reveal)};
}

// The shortcut file is both the target and the reveal path; only the path field may name what the
// shortcut points to.
AppEntry shortcut_entry(std::string name, const Shortcut& shortcut) {
  return named_entry(std::move(name), shortcut.path, app_icon_source(shortcut.path, shortcut.target), shortcut.path);
}

// "{GUID}\relative" under the known folder with that id, when that names an existing entry.
std::optional<std::string> known_folder_item_path(std::string_view parsing_name, platform::Files& files,
                                                  platform::KnownFolders& known_folders) {
  if (!parsing_name.starts_with('{')) return std::nullopt;
  const auto close = parsing_name.find("}\\");
  // With a 36-character GUID the closing brace is at 37: the GUID text is the 36 characters from
  // 1, the id with its braces is the first 38, and the relative path starts at 39, past the
  // backslash.
  if (close == std::string_view::npos || !platform::is_guid_text(parsing_name.substr(1, close - 1))) {
    return std::nullopt;
  }
  const auto folder = known_folders.path_by_id(parsing_name.substr(0, close + 1));
  if (!folder) return std::nullopt;
  std::string path = core::winpath::join(*folder, parsing_name.substr(close + 2));
  if (!files.exists(path)) return std::nullopt;
  return path;
}

bool is_existing_drive_path(std::string_view parsing_name, platform::Files& files) {
  // A bare root such as "C:\" has three characters and does not count. The length test also keeps
  // the read of index 1 in range.
  return parsing_name.size() > 3 && parsing_name[1] == ':' && files.exists(parsing_name);
}

// Appends the entry unless its name and target were seen before.
class AppList {
 public:
  void add(AppEntry entry) {
    // Path and reveal are not compared: of two entries with the same name and target the first
    // stays, even where those fields differ.
    if (m_seen.emplace(entry.name_lc, core::to_lower(entry.target)).second) m_entries.push_back(std::move(entry));
  }
  std::vector<AppEntry> take() { return std::move(m_entries); }

 private:
  std::set<std::pair<std::string, std::string>> m_seen;
  std::vector<AppEntry> m_entries;
};

}  // namespace

bool is_lnk_extension(std::string_view extension) {
  return extension.size() == 3 && core::equals_ignore_ascii_case(extension, "lnk");
}

std::string app_icon_source(std::string_view shortcut_path, std::string_view shortcut_target) {
  // Windows Installer keeps icon files in folders like C:\Windows\Installer\{product code}, so a
  // target there is not the program itself. Requiring the brace keeps an ordinary folder named
  // Installer from matching.
  if (shortcut_target.empty() || core::to_lower(shortcut_target).find("\\installer\\{") != std::string::npos) {
    return std::string(shortcut_path);
  }
  return std::string(shortcut_target);
}

bool ShortcutMap::add(Shortcut shortcut) {
  // The size before the push is the position the shortcut is about to take. A refused key leaves
  // both containers as they were.
  if (!m_by_key.emplace(shortcut.key, m_shortcuts.size()).second) return false;
  m_shortcuts.push_back(std::move(shortcut));
  return true;
}

const Shortcut* ShortcutMap::find(std::string_view key) const {
  const auto found = m_by_key.find(std::string(key));
  // The map holds positions because the vector may move its elements as it grows; for the same
  // reason a returned pointer is good only until the next add.
  return found == m_by_key.end() ? nullptr : &m_shortcuts[found->second];
}

ShortcutMap collect_shortcuts(platform::Files& files, platform::Shell& shell, const std::vector<std::string>& roots,
                              core::StopToken stop) {
  ShortcutMap shortcuts;
  for (const auto& root : roots) {
    std::vector<PendingFolder> stack{{root, 0}};
    // A stop is noticed between folders, not within one, and leaves a partial map for the caller
    // to discard.
    while (!stack.empty() && !stop.stop_requested()) {
      const PendingFolder folder = std::move(stack.back());
      stack.pop_back();
      auto entries = files.list(folder.path);
      if (!entries) continue;
      for (const auto& entry : *entries) {
        std::string path = core::winpath::join(folder.path, entry.name);
        if (entry.is_real_directory()) {
          // The root is depth 0, so a folder at depth 4 still queues its subfolders at 5, while
          // one at depth 5 is listed without going deeper.
          if (folder.depth < deepest_start_menu_level) stack.push_back({std::move(path), folder.depth + 1});
          continue;
        }
        // A folder, even a linked one, is never a shortcut, whatever its name.
        const auto dot = entry.name.rfind('.');
        // A dot at position 0 means a file called just ".lnk", which would give an empty
        // application name.
        if (entry.is_directory() || dot == std::string::npos || dot == 0 ||
            !is_lnk_extension(std::string_view(entry.name).substr(dot + 1))) {
          continue;
        }
        std::string name = entry.name.substr(0, dot);
        std::string key = core::to_lower(name);
        // Tested before the shortcut is read, so a duplicate name costs no shell call.
        if (shortcuts.find(key) != nullptr) continue;
        auto link = shell.read_shortcut(path);
        // An unreadable link is kept with an empty target, which makes app_icon_source fall back
        // to the shortcut's own path.
        std::string target = link ? std::move(link->target) : std::string();
        shortcuts.add({std::move(name), std::move(key), std::move(path), std::move(target)});
      }
    }
  }
  return shortcuts;
}

std::optional<AppEntry> app_entry_for_item(const platform::AppsFolderItem& item, const ShortcutMap& shortcuts,
                                           platform::Files& files, platform::KnownFolders& known_folders) {
  // Trimming serves only to reject blank names; the entry keeps the display name as the shell gave
  // it.
  if (!item.display_name || !item.parsing_name || core::trim(*item.display_name).empty()) return std::nullopt;
  const std::string& name = *item.display_name;
  const std::string& parsing = *item.parsing_name;
  // A Start-menu shortcut of the same name comes before every rule on the parsing name, so the
  // entry then opens the shortcut file.
  if (const auto* shortcut = shortcuts.find(core::to_lower(name))) return shortcut_entry(name, *shortcut);
  // A packaged app's id has the form family!app, so the exclamation mark tells it from the other
  // parsing names.
  if (parsing.find('!') != std::string::npos) {
    return named_entry(name, std::string(apps_folder_prefix) + parsing, std::string(store_app_path), std::nullopt);
  }
  if (auto path = known_folder_item_path(parsing, files, known_folders)) return named_entry(name, *path, *path, *path);
  if (is_existing_drive_path(parsing, files)) return named_entry(name, parsing, parsing, parsing);
  // What is neither packaged nor an existing file can still be addressed through the Applications
  // folder, with its parsing name shown in place of a path.
  return named_entry(name, std::string(apps_folder_prefix) + parsing, std::string(other_app_path_prefix) + parsing,
                     std::nullopt);
}

std::vector<AppEntry> make_app_list(const std::vector<platform::AppsFolderItem>& items, const ShortcutMap& shortcuts,
                                    platform::Files& files, platform::KnownFolders& known_folders) {
  AppList list;
  for (const auto& item : items) {
    if (auto entry = app_entry_for_item(item, shortcuts, files, known_folders)) list.add(std::move(*entry));
  }
  // A shortcut an item took has that item's pair, so it is dropped here: each shortcut gives one entry.
  for (const auto& shortcut : shortcuts.in_order()) list.add(shortcut_entry(shortcut.name, shortcut));
  return list.take();
}

void build_app_index(SearchState& search, core::StopToken stop) {
  const core::Clock& clock = search.clock();
  const bool fresh = search.with_index([&](const SearchIndex& index) {
    // The cast drops fractions: at 119.9 seconds the index counts as 119 and is fresh, at 120 it
    // is rebuilt. An index never built has no time and is not fresh.
    return index.apps_built && std::chrono::duration_cast<std::chrono::seconds>(clock.steady_now() -
                                                                                *index.apps_built) < app_index_lifetime;
  });
  if (fresh) return;
  auto& platform = search.platform();
  std::vector<std::string> roots;
  for (const auto folder : {platform::KnownFolder::programs, platform::KnownFolder::common_programs}) {
    if (auto root = platform.known_folders.path(folder)) roots.push_back(std::move(*root));
  }
  const ShortcutMap shortcuts = collect_shortcuts(platform.files, platform.shell, roots, stop);
  // A listing that failed part-way keeps the items it gave.
  const auto listing = platform.shell.apps_folder();
  auto apps = make_app_list(listing.items, shortcuts, platform.files, platform.known_folders);
  // The shortcut map may be partial after a stop; storing it would replace a full list and mark
  // the result fresh for the whole lifetime.
  if (stop.stop_requested()) return;
  search.with_index([&](SearchIndex& index) {
    index.apps = std::move(apps);
    index.apps_built = clock.steady_now();
  });
}

}  // namespace orivane::search
