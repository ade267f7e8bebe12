#include "scanner/entry_reading.hpp"

#include "core/text.hpp"
#include "win/version_name.hpp"

namespace orivane::scanner {

std::string url_of_internet_shortcut(std::string_view bytes) {
  const std::string text = core::sanitize_utf8(bytes);
  std::string_view rest = text;
  while (!rest.empty()) {
    const auto end = rest.find('\n');
    std::string_view line = rest.substr(0, end);
    rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
    if (line.ends_with('\r')) line.remove_suffix(1);
    const std::string_view trimmed = core::trim(line);
    if (trimmed.starts_with("URL=")) return core::to_lower(core::trim(trimmed.substr(4)));
  }
  return "";
}

classify::ItemFacts read_entry_facts(platform::Platform& platform, std::string_view path, std::string_view name,
                                     std::string_view ext) {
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
    if (const auto version = win::exe_version_name(platform.shell, *source)) {
      facts.company = core::to_lower(version->company);
      facts.product = core::to_lower(version->product);
      facts.description = core::to_lower(version->description);
    }
  }
  return facts;
}

bool PlatformFolderProbe::is_directory(std::string_view path) const {
  const auto resolved = m_files.canonical(path);
  if (!resolved) return false;
  const auto info = m_files.info(*resolved);
  return info && info->is_directory();
}

std::vector<classify::FolderEntry> PlatformFolderProbe::first_entries(std::string_view folder,
                                                                      std::size_t limit) const {
  std::vector<classify::FolderEntry> entries;
  auto listed = m_files.list(folder);
  if (!listed) return entries;
  for (const auto& entry : *listed) {
    if (entries.size() == limit) break;
    entries.push_back({entry.name, entry.is_real_directory()});
  }
  return entries;
}

}  // namespace orivane::scanner
