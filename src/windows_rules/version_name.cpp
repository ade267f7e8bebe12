#include "windows_rules/version_name.hpp"

#include <array>
#include <vector>

#include "core/text.hpp"

namespace orivane::windows_rules {

std::string query_version_string(const platform::VersionResource& resource, std::uint16_t language,
                                 std::uint16_t code_page, std::string_view name) {
  for (const auto& table : resource.tables) {
    if (table.translation.language != language || table.translation.code_page != code_page) continue;
    const auto found = table.strings.find(std::string(name));
    if (found == table.strings.end()) return "";
    const std::string& text = found->second;
    return core::sanitize_utf8(std::string_view(text).substr(0, text.find('\0')));
  }
  return "";
}

std::optional<VersionName> exe_version_name(platform::Shell& shell, std::string_view path) {
  auto resource = shell.version_resource(path);
  if (!resource) return std::nullopt;
  std::vector<platform::VersionTranslation> translations = resource->translations;
  translations.insert(translations.end(), {{0x0804, 1200}, {0x0409, 1200}, {0x0409, 1252}});
  VersionName out;
  const std::array<std::pair<std::string_view, std::string*>, 3> wanted{
      {{"CompanyName", &out.company}, {"ProductName", &out.product}, {"FileDescription", &out.description}}};
  for (const auto& translation : translations) {
    bool all_found = true;
    for (const auto& [name, slot] : wanted) {
      if (slot->empty()) *slot = query_version_string(*resource, translation.language, translation.code_page, name);
      all_found = all_found && !slot->empty();
    }
    if (all_found) break;
  }
  return out;
}

}  // namespace orivane::windows_rules
