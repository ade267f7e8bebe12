/*
 * Sorts a folder of a drive root into a category by its name and a sample of its entries. Reading
 * and deciding are apart: read_root_folder_contents asks the probe once, and classify_root_folder
 * works on the result alone. It tries game signs, then keywords in the name, then an exe file,
 * then the majority kind of file; the first that answers wins, and "folder" is the fallback.
 */
#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "classify/classify.hpp"
#include "classify/scoring.hpp"
#include "core/text.hpp"
#include "core/winpath.hpp"

namespace orivane::classify {
namespace {

// A folder name must match more than one short keyword: "qq" alone in a folder name says little.
constexpr int kMinimumNameScore = 8;
// The kinds of file a folder mostly holds decide only when there are a few and one kind has 60 percent.
constexpr int kMinimumCountedFiles = 3;
constexpr int kMajorityTenths = 6;

bool contains(const std::vector<std::string>& texts, std::string_view text) {
  return std::ranges::find(texts, text) != texts.end();
}

std::string_view majority_file_category(const std::vector<std::string>& file_extensions) {
  std::vector<std::pair<std::string_view, int>> counts;  // in order of first appearance
  int total = 0;
  for (const auto& ext : file_extensions) {
    const auto key = extension_category(ext, ExtensionRows::all);
    if (key.empty()) continue;
    ++total;
    const auto found = std::ranges::find(counts, key, &std::pair<std::string_view, int>::first);
    if (found == counts.end()) {
      counts.emplace_back(key, 1);
    } else {
      ++found->second;
    }
  }
  // Files without a known extension are not in the total. Passing this check also means counts is
  // not empty, so top is set below.
  if (total < kMinimumCountedFiles) return {};
  const std::pair<std::string_view, int>* top = nullptr;
  for (const auto& count : counts) {
    if (!top || count.second >= top->second) top = &count;
  }
  // Whole-number form of 60 percent: 3 of 5 gives 30 >= 30 and passes, 2 of 4 gives 20 >= 24 and
  // fails. Kinds tied for the top hold at most half each, so a tie never passes.
  return top->second * 10 >= total * kMajorityTenths ? top->first : std::string_view{};
}

}  // namespace

RootFolderContents read_root_folder_contents(std::string_view folder_path, const FolderProbe& probe) {
  RootFolderContents contents;
  for (const auto& entry : probe.first_entries(folder_path, kRootFolderEntryLimit)) {
    if (entry.is_real_directory) {
      contents.sub_folders.push_back(core::to_lower(entry.name));
    } else {
      contents.file_extensions.push_back(core::winpath::extension(entry.name));
    }
  }
  return contents;
}

std::string classify_root_folder(std::string_view folder_name, const RootFolderContents& contents) {
  const auto name = core::to_lower(folder_name);
  // The added backslashes let a marker such as "\\games\\" match the whole name of a folder called
  // Games.
  if (contains_any("\\" + name + "\\", GamePathMarkers) || contains(contents.sub_folders, "steamapps")) {
    return "game";
  }
  KeywordRowScores scores;
  scores.add_found_in_name(name);
  if (const auto best = best_row(scores.rows()); best.score >= kMinimumNameScore) return std::string(best.key);
  if (contains(contents.file_extensions, "exe")) return "tools";
  const auto majority = majority_file_category(contents.file_extensions);
  return std::string(majority.empty() ? "folder" : majority);
}

bool is_skipped_in_drive_root(std::string_view folder_name) {
  // Listed names are compared whole, so "Windows.old" is not skipped.
  return folder_name.starts_with('.') ||
         std::ranges::any_of(DriveRootSkipList, [folder_name](std::string_view skipped) {
           return core::equals_ignore_case(folder_name, skipped);
         });
}

}  // namespace orivane::classify
