#pragma once
// The classifier's built-in vocabulary, kept as data apart from the rules that read it
// (classify_item.cpp, root_folder.cpp). All texts are lower case except the drive-root skip list.

#include <span>
#include <string_view>

namespace orivane::classify {

using TextList = std::span<const std::string_view>;

// A category and the texts that point to it.
struct CategoryTexts {
  std::string_view key;
  TextList texts;
};

// File extensions per category; an extension listed in two rows belongs to the first.
extern const std::span<const CategoryTexts> ExtensionTable;

// Link schemes of game launchers ("steam://"), matched at the start of a URL or anywhere in arguments.
extern const TextList GameLauncherSchemes;

// Pieces of install paths that only games use; backslashes anchor a piece to whole folder names.
extern const TextList GamePathMarkers;

// Weighted vocabulary per category: known program names and words. A keyword listed twice in one row
// counts twice, which is how a few names are weighted up.
extern const std::span<const CategoryTexts> KeywordTable;

// Folder names of a drive root that belong to the system, not to the user (compared ignoring case).
extern const TextList DriveRootSkipList;

}  // namespace orivane::classify
