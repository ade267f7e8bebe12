#pragma once
// What the scan reads from inside desktop entries to classify them: the URL of a ".url" file, the target
// of a ".lnk" file and the version texts of executables, all through the platform and all lower-cased.
// Nothing here fails: an unreadable entry simply yields empty texts.

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "classify/classify.hpp"
#include "platform/platform.hpp"
#include "windows_rules/version_name.hpp"

namespace orivane::scanner {

// The URL of an Internet shortcut's text: the rest of the first line whose trimmed text begins with
// "URL=", trimmed and lower-cased; "" when there is none.
std::string url_of_internet_shortcut(std::string_view bytes);

// Answers kept by path and found by a view of one, so that asking again copies nothing.
struct PathHash {
  using is_transparent = void;
  std::size_t operator()(std::string_view path) const { return std::hash<std::string_view>{}(path); }
};
template <typename Answer>
using PathAnswers = std::unordered_map<std::string, Answer, PathHash, std::equal_to<>>;

// The file-system answers of one scan: the classifier's questions and the version texts of executables. Many
// shortcuts point at the same program or folder, so each path is asked about once per scan; nothing is kept
// from one scan to the next, which must see the desktop as it is then.
class ScanLookups final : public classify::FolderProbe {
 public:
  explicit ScanLookups(platform::Platform& platform) : m_platform(platform) {}
  platform::Platform& platform() const { return m_platform; }
  bool is_directory(std::string_view path) const override;
  std::vector<classify::FolderEntry> first_entries(std::string_view folder, std::size_t limit) const override;
  const std::optional<windows_rules::VersionName>& version_name(std::string_view path) const;

 private:
  platform::Platform& m_platform;
  mutable PathAnswers<bool> m_directories;
  mutable PathAnswers<std::optional<windows_rules::VersionName>> m_version_names;
};

// The classifier's facts about a file-system entry that is not a real directory. `name` and `ext` as the
// item shows them; reads the ".url" file, the shortcut's target and arguments, and the version texts of
// the executable the entry is or points at.
classify::ItemFacts read_entry_facts(const ScanLookups& lookups, std::string_view path, std::string_view name,
                                     std::string_view ext);

}  // namespace orivane::scanner
