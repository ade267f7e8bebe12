#pragma once
// Item classification: gives every desktop entry one category of CategoryTable (categories.hpp), which
// decides the fence that receives it. The classifier reads texts the desktop scan has gathered and
// lower-cased; the user's own choices (learned categories) are applied later, when fences are filled.
// Its two questions to the file system go through a FolderProbe, so the rules stay testable without one.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace orivane::classify {

// What the scan knows about one file-system entry. Every text is in Unicode lower case, empty when
// there is none.
struct ItemFacts {
  std::string name;       // shown name: the file name, without ".lnk" or ".url"
  std::string ext;        // extension without the dot
  std::string target;     // a shortcut's target path
  std::string arguments;  // a shortcut's argument text
  std::string url;        // a ".url" file's URL
  std::string company;    // version resource texts of the executable (see version_resource_path)
  std::string product;
  std::string description;
  bool is_folder = false;  // a real directory, not a directory link

  bool is_shortcut() const { return ext == "lnk"; }
};

// One entry of a folder listing.
struct FolderEntry {
  std::string name;
  bool is_real_directory = false;  // a directory that is not a name-surrogate reparse point (a link)
};

// The classifier's only access to the file system.
class FolderProbe {
 public:
  virtual ~FolderProbe() = default;
  // True when the path names an existing directory, following links.
  virtual bool is_directory(std::string_view path) const = 0;
  // At most `limit` entries of the folder in listing order, hidden and system ones included; none
  // when it cannot be listed.
  virtual std::vector<FolderEntry> first_entries(std::string_view folder, std::size_t limit) const = 0;
};

// The category key of a file-system entry that is not a folder of a drive root.
std::string classify_item(const ItemFacts& facts, const FolderProbe& probe);

// What a drive-root folder holds, from the start of its listing.
struct RootFolderContents {
  std::vector<std::string> sub_folders;      // lower-cased names of the real directories
  std::vector<std::string> file_extensions;  // extension of every other entry ("" without one)
};

// Reads the first kRootFolderEntryLimit entries of a drive-root folder, so that a huge folder costs no
// more than a small one.
inline constexpr std::size_t kRootFolderEntryLimit = 300;
RootFolderContents read_root_folder_contents(std::string_view folder_path, const FolderProbe& probe);

// The category key of a folder found directly in a drive root, judged by its name and contents.
std::string classify_root_folder(std::string_view folder_name, const RootFolderContents& contents);

// Where the version resource texts of an item come from: its shortcut's target when that is an
// executable, else the item itself when it is one; none otherwise. `target` and `ext` as in ItemFacts. A view
// of `item_path` or `target`.
std::optional<std::string_view> version_resource_path(std::string_view item_path, std::string_view ext,
                                                      std::string_view target);

// True for a directory of a drive root that the scan leaves out: system folders and dot folders.
bool is_skipped_in_drive_root(std::string_view folder_name);

// True when the keyword occurs in the text. An ASCII keyword must stand as a whole word: the
// characters around it must not be ASCII letters or digits, so "qq" is found in "qq 2024" but not in
// "qqmusic". A keyword with other characters may occur anywhere.
bool keyword_match(std::string_view text, std::string_view keyword);

}  // namespace orivane::classify
