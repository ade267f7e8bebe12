#include "platform/known_folders.hpp"

#include <array>
#include <utility>

#include "core/text.hpp"

namespace orivane::platform {
namespace {

constexpr std::array<std::pair<KnownFolder, std::string_view>, 6> folder_ids{{
    {KnownFolder::desktop, "{B4BFCC3A-DB2C-424C-B029-7FE99A87C641}"},
    {KnownFolder::public_desktop, "{C4AA340D-F20F-4863-AFEF-F87EF2E6BA25}"},
    {KnownFolder::local_app_data, "{F1B32785-6FBA-4FCF-9D55-7B8E7F157091}"},
    {KnownFolder::programs, "{A77F5D77-2E2B-44C3-A6A2-ABA601054A51}"},
    {KnownFolder::common_programs, "{0139D44E-6AFE-49F2-8690-3DAFCAE6FFB8}"},
    {KnownFolder::profile, "{5E6C858F-0E22-4760-9AFE-EA3317B67173}"},
}};

}  // namespace

std::string_view known_folder_id(KnownFolder folder) {
  for (const auto& [known, id] : folder_ids) {
    if (known == folder) return id;
  }
  return {};
}

std::optional<KnownFolder> known_folder_from_id(std::string_view id) {
  for (const auto& [known, known_id] : folder_ids) {
    if (core::equals_ignore_case(id, known_id)) return known;
  }
  return std::nullopt;
}

bool is_guid_text(std::string_view text) {
  if (text.size() != 36) return false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    const bool hyphen_place = i == 8 || i == 13 || i == 18 || i == 23;
    const bool hex = (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
    if (hyphen_place ? c != '-' : !hex) return false;
  }
  return true;
}

bool is_folder_id(std::string_view id) {
  return id.size() == 38 && id.front() == '{' && id.back() == '}' && is_guid_text(id.substr(1, 36));
}

}  // namespace orivane::platform
