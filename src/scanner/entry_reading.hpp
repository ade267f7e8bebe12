#pragma once
// What the scan reads from inside desktop entries to classify them: the URL of a ".url" file, the target
// of a ".lnk" file and the version texts of executables, all through the platform and all lower-cased.
// Nothing here fails: an unreadable entry simply yields empty texts.

#include <string>
#include <string_view>

#include "classify/classify.hpp"
#include "platform/platform.hpp"

namespace orivane::scanner {

// The URL of an Internet shortcut's text: the rest of the first line whose trimmed text begins with
// "URL=", trimmed and lower-cased; "" when there is none.
std::string url_of_internet_shortcut(std::string_view bytes);

// The classifier's facts about a file-system entry that is not a real directory. `name` and `ext` as the
// item shows them; reads the ".url" file, the shortcut's target and arguments, and the version texts of
// the executable the entry is or points at.
classify::ItemFacts read_entry_facts(platform::Platform& platform, std::string_view path, std::string_view name,
                                     std::string_view ext);

// The classifier's file-system questions answered by the platform's file service.
class PlatformFolderProbe final : public classify::FolderProbe {
 public:
  explicit PlatformFolderProbe(platform::Files& files) : m_files(files) {}
  bool is_directory(std::string_view path) const override;
  std::vector<classify::FolderEntry> first_entries(std::string_view folder, std::size_t limit) const override;

 private:
  platform::Files& m_files;
};

}  // namespace orivane::scanner
