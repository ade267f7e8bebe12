#include "scanner/entry_reading.hpp"

#include "core/text.hpp"

namespace orivane::scanner {
namespace {

bool names_directory(platform::Files& files, std::string_view path) {
  const auto resolved = files.canonical(path);
  if (!resolved) return false;
  const auto info = files.info(*resolved);
  return info && info->is_directory();
}

// The answer kept for `path`, asked once: a path asked again is found by its view, without a copy.
template <typename Answer, typename Ask>
const Answer& find_or_add(PathAnswers<Answer>& answers, std::string_view path, Ask ask) {
  if (const auto found = answers.find(path); found != answers.end()) return found->second;
  return answers.emplace(std::string(path), ask()).first->second;
}

}  // namespace

std::string url_of_internet_shortcut(std::string_view bytes) {
  // Read in place, not through a sanitised copy of the whole file: an invalid sequence never takes in an ASCII
  // byte, so lines, white space and "URL=" stand where sanitising would leave them, and to_lower replaces
  // whatever is invalid in the URL itself.
  std::string_view rest = bytes;
  while (!rest.empty()) {
    const auto end = rest.find('\n');
    const std::string_view line = rest.substr(0, end);
    rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
    // The trimmed line begins with "URL=" exactly when only white space stands before its first "URL=" ("U" is
    // none); so only that white space and the URL are trimmed, and a trailing "\r" goes with the URL's.
    const auto key = line.find("URL=");
    if (key == std::string_view::npos || !core::trim(line.substr(0, key)).empty()) continue;
    return core::to_lower(core::trim(line.substr(key + 4)));
  }
  return "";
}

classify::ItemFacts read_entry_facts(const ScanLookups& lookups, std::string_view path, std::string_view name,
                                     std::string_view ext) {
  platform::Platform& platform = lookups.platform();
  classify::ItemFacts facts;
  facts.name = core::to_lower(name);
  facts.ext = std::string(ext);
  if (ext == "url") {
    if (auto bytes = platform.files.read_file(path)) facts.url = url_of_internet_shortcut(*bytes);
  } else if (ext == "lnk") {
    if (auto link = platform.shell.read_shortcut(path)) {
      facts.target = core::to_lower(link->target);
      facts.arguments = core::to_lower(link->arguments);
    }
  }
  if (const auto source = classify::version_resource_path(path, facts.ext, facts.target)) {
    if (const auto& version = lookups.version_name(*source)) {
      facts.company = core::to_lower(version->company);
      facts.product = core::to_lower(version->product);
      facts.description = core::to_lower(version->description);
    }
  }
  return facts;
}

bool ScanLookups::is_directory(std::string_view path) const {
  return find_or_add(m_directories, path, [&] { return names_directory(m_platform.files, path); });
}

const std::optional<windows_rules::VersionName>& ScanLookups::version_name(std::string_view path) const {
  return find_or_add(m_version_names, path, [&] { return windows_rules::exe_version_name(m_platform.shell, path); });
}

std::vector<classify::FolderEntry> ScanLookups::first_entries(std::string_view folder, std::size_t limit) const {
  std::vector<classify::FolderEntry> entries;
  auto listed = m_platform.files.list(folder);
  if (!listed) return entries;
  for (const auto& entry : *listed) {
    if (entries.size() == limit) break;
    entries.push_back({entry.name, entry.is_real_directory()});
  }
  return entries;
}

}  // namespace orivane::scanner
