/*
 * Works level by level: the folders queued for one depth are listed before the next depth begins,
 * and an accepted child is recorded in the `FolderIndex` and, unless a depth limit forbids it,
 * queued for the following level. A child is judged by its attributes and then by its lower-case
 * name, and a rejected one takes its whole subtree with it. The queue holds positions rather than
 * paths, which are rebuilt from the index when a folder's turn comes. An early end returns what
 * has been recorded so far.
 */
#include "search/folder_walk.hpp"

#include <algorithm>
#include <array>

#include "core/text.hpp"
#include "core/winpath.hpp"

namespace orivane::search {
namespace {

constexpr std::array<std::string_view, 18> skipped_names{
    "windows",       "programdata", "appdata",    "node_modules", "system volume information",
    "$recycle.bin",  "recovery",    "perflogs",   "winsxs",       "__pycache__",
    "site-packages", "msocache",    "config.msi", "$windows.~bt", "$windows.~ws",
    "$winreagent",   "windowsapps", "packages",
};

// A folder waiting to be listed: the root or the found folder at `index` (its path is made only for its
// listing). Inside an installed-program tree only `levels_left` more levels are entered.
struct QueuedFolder {
  std::size_t index = 0;
  bool in_program_files = false;
  int levels_left = 0;
};

// One of these bits is enough to leave a folder out. A junction can point back at one of its own
// ancestors, so entering reparse points could record the same folders again under ever longer
// paths.
constexpr std::uint32_t unwalked_attributes =
    platform::file_attribute::hidden | platform::file_attribute::system | platform::file_attribute::reparse_point;

bool is_walked_folder(const platform::FileInfo& entry) {
  return entry.is_directory() && (entry.attributes & unwalked_attributes) == 0;
}

// A prefix test, so that "program files (x86)" counts as well.
bool is_program_files(std::string_view lower_name) { return lower_name.starts_with("program files"); }

FolderIndex trimmed(FolderIndex found) {
  found.trim();
  return found;
}

}  // namespace

bool is_skipped_folder_name(std::string_view lower_name) {
  // The list is compared with whole names: "windows" is skipped, "windows kits" is not.
  return lower_name.starts_with('.') || lower_name.starts_with('$') ||
         std::find(skipped_names.begin(), skipped_names.end(), lower_name) != skipped_names.end();
}

std::vector<std::string> fixed_drive_roots(const std::vector<platform::DriveInfo>& drives) {
  std::vector<std::string> roots;
  for (const auto& drive : drives) {
    const auto letter = core::winpath::drive_letter(drive.root);
    if (drive.kind == platform::DriveKind::fixed && letter && *letter != 'Z') roots.push_back(drive.root);
  }
  std::sort(roots.begin(), roots.end());
  return roots;
}

FolderIndex build_folder_list(const FolderLister& list, const std::vector<std::string>& roots, const core::Clock& clock,
                              core::StopToken stop) {
  const core::SteadyTime start = clock.steady_now();
  FolderIndex found;
  std::vector<FolderIndex::Parent> root_parents;
  std::vector<QueuedFolder> level;
  for (std::size_t i = 0; i < roots.size(); ++i) {
    root_parents.push_back(found.add_base(core::winpath::join(roots[i], "")));
    level.push_back({i});
  }

  for (int depth = 0; depth <= deepest_walk_level && !level.empty(); ++depth) {
    std::vector<QueuedFolder> next;
    for (const auto& folder : level) {
      if (stop.stop_requested()) return trimmed(std::move(found));
      // At depth 0 the index counts into `roots` and `root_parents`, at later depths into `found`,
      // so this line and the next must choose by depth in the same way.
      const std::string path = depth == 0 ? roots[folder.index] : found.path(folder.index);
      const auto parent = depth == 0 ? root_parents[folder.index] : FolderIndex::Parent::folder(folder.index);
      if (auto entries = list(path)) {
        for (const auto& entry : *entries) {
          if (!is_walked_folder(entry)) continue;
          std::string lower = core::to_lower(entry.name);
          if (is_skipped_folder_name(lower)) continue;
          // The size before the `add` below is the place the child will get, so it must be read
          // first.
          QueuedFolder child{found.size()};
          bool queue = depth < deepest_walk_level;
          // Below a drive root, "Program Files" starts with 2 levels left. "Program Files\A" gets
          // 1 and is still queued; "Program Files\A\B" gets 0, so it is recorded but not listed.
          if (depth == 0 && is_program_files(lower)) {
            child.in_program_files = true;
            child.levels_left = 2;
          } else if (folder.in_program_files) {
            child.in_program_files = true;
            child.levels_left = folder.levels_left - 1;
            queue = queue && child.levels_left > 0;
          }
          found.add(parent, entry.name, lower);
          if (found.size() >= folder_index_cap) return trimmed(std::move(found));
          if (queue) next.push_back(child);
        }
      }
      // Checked after every folder, listed or not, so that failing listings cannot outrun the budget.
      if (clock.steady_now() - start > folder_walk_budget) return trimmed(std::move(found));
    }
    level = std::move(next);
  }
  return trimmed(std::move(found));
}

}  // namespace orivane::search
