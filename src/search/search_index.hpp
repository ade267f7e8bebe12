#pragma once
// Search: the two indexes global search looks in (installed applications and the folders of the fixed drives),
// how they are built and renewed, and the commands behind the collection window's search box. It is not the
// desktop's own item filter, which the page does alone.
//
// This header holds the records of the indexes; the lock that guards them lives in SearchState.

#include <optional>
#include <string>
#include <vector>

#include "core/clock.hpp"
#include "search/folder_index.hpp"

namespace orivane::search {

// One application as the search shows and opens it.
struct AppEntry {
  std::string name;                   // shown as the hit's name
  std::string name_lc;                // the name in full lower case: what terms are matched against and names sorted by
  std::string target;                 // what launching opens; the hit's key comes from it
  std::string path;                   // shown under the name; path-like terms are matched against it
  std::optional<std::string> reveal;  // the file "open its location" shows; none for apps that are no file
  bool operator==(const AppEntry&) const = default;
};

struct SearchIndex {
  std::vector<AppEntry> apps;
  std::optional<core::SteadyTime> apps_built;
  FolderIndex folders;
  // Absent until the first folder walk has stored its list: searches report that as still indexing.
  std::optional<core::SteadyTime> folders_built;
};

}  // namespace orivane::search
