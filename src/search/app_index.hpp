#pragma once
// The application index: the Start-menu shortcuts (the user's and then the all-users' Programs folders) and
// the items of the shell's Applications folder, which also holds packaged Store apps. Each Applications-folder
// item takes the first rule that fits it; shortcuts no item matched are added after them; an entry whose
// name and target (both in lower case) were seen before is dropped.

#include <chrono>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "core/stop.hpp"
#include "platform/platform.hpp"
#include "search/search_index.hpp"

namespace orivane::search {

class SearchState;

inline constexpr std::chrono::seconds app_index_lifetime{120};
inline constexpr int deepest_start_menu_level = 5;

// Exactly "lnk", ignoring ASCII case.
bool is_lnk_extension(std::string_view extension);

// What a shortcut-based app shows and is matched by: the target itself, unless the target is unknown or an
// installer's stand-in, where the shortcut is the better answer.
std::string app_icon_source(std::string_view shortcut_path, std::string_view shortcut_target);

struct Shortcut {
  std::string name;    // the file name without its extension, in its own case
  std::string key;     // that name in full lower case
  std::string path;    // the shortcut file
  std::string target;  // empty when the shortcut cannot be read
};

// The shortcuts of the Start menu by key, the first found for a key winning, in the order they were found.
class ShortcutMap {
 public:
  // False when the key is taken already.
  bool add(Shortcut shortcut);
  const Shortcut* find(std::string_view key) const;
  const std::vector<Shortcut>& in_order() const { return m_shortcuts; }

 private:
  std::vector<Shortcut> m_shortcuts;
  std::unordered_map<std::string, std::size_t> m_by_key;
};

// Walks each root depth first, listing folders down to five levels below it; folders that cannot be listed
// and links to folders are passed over.
ShortcutMap collect_shortcuts(platform::Files& files, platform::Shell& shell, const std::vector<std::string>& roots,
                              core::StopToken stop = {});

// The entry of one Applications-folder item, or none when the shell gave no usable names.
std::optional<AppEntry> app_entry_for_item(const platform::AppsFolderItem& item, const ShortcutMap& shortcuts,
                                           platform::Files& files, platform::KnownFolders& known_folders);

// The whole list: the items' entries in the shell's order, then the shortcuts no item took, without repeats.
std::vector<AppEntry> make_app_list(const std::vector<platform::AppsFolderItem>& items, const ShortcutMap& shortcuts,
                                    platform::Files& files, platform::KnownFolders& known_folders);

// Rebuilds the application index unless it is less than 120 whole seconds old. Runs on the calling thread,
// which must have joined a COM apartment; the index lock is held only to test freshness and to store. A build
// asked to stop stores nothing.
void build_app_index(SearchState& search, core::StopToken stop = {});

}  // namespace orivane::search
