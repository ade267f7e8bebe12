#pragma once
// The desktop model: a DesktopItem is one entry of the folders that make up the current desktop, or one of
// the shell's own desktop entries (This PC, Recycle Bin, ...). Fences list items by id; the state snapshot
// sends the first seven fields; the learn key ties an item to the category the user taught by moving it.

#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>

#include "core/json/record.hpp"

namespace orivane::scanner {

namespace item_kind {
inline constexpr std::string_view folder = "folder";
inline constexpr std::string_view shortcut = "shortcut";
inline constexpr std::string_view url = "url";
inline constexpr std::string_view file = "file";
inline constexpr std::string_view system = "system";
}  // namespace item_kind

struct DesktopItem {
  std::string id;                   // a file-system entry: its full path lower-cased; a shell entry: its parsing name
  std::string path;                 // the full path as listed (case kept), or the parsing name
  std::string name;                 // shown name: the file name, without ".lnk" or ".url"
  std::string kind;                 // one of item_kind
  std::string ext;                  // lower-cased extension without the dot; "" for folders and shell entries
  std::string category;             // a CategoryTable key
  std::optional<std::string> icon;  // the cached icon picture, once known
  // Not sent to the pages:
  std::string learn_key;
  std::uint64_t mtime = 0;  // last write in Unix seconds; 0 for shell entries

  bool operator==(const DesktopItem&) const = default;
};

// Sends id, path, name, kind, ext, category and icon, in that order.
const core::json::Record<DesktopItem>& json_record(std::type_identity<DesktopItem>);

// The items of the current scan by id.
using ItemMap = std::map<std::string, DesktopItem>;

// One of the shell's own desktop entries.
struct ShellEntry {
  std::string_view parsing_name;
  std::string_view label;
};

// Every shell entry the desktop may show, in the order they are offered.
extern const std::span<const ShellEntry> shell_desktop_entries;

// The item of a shown shell entry: kind and category "system", learn key "s:" + parsing name.
DesktopItem shell_entry_item(const ShellEntry& entry);

// What the learn key of a file-system entry depends on; every text lower-cased, as the scan gathered them (the
// name is lowered once for the classifier's facts and reused here).
struct LearnSource {
  std::string_view lower_name;  // the shown name, lower-cased
  std::string_view target;      // a readable shortcut's target
  std::string_view url;         // a ".url" file's URL
};

// "t:" + the target's last component for a shortcut with a target, "u:" + the URL for a file with one,
// else "n:" + the lower-cased name. Two shortcuts to programs of one file name share a key.
std::string learn_key(const LearnSource& source);

}  // namespace orivane::scanner
