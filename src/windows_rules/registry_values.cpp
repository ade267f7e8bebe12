#include "windows_rules/registry_values.hpp"

#include "core/text.hpp"

namespace orivane::windows_rules {
namespace {

// The value is read into a buffer of 512 UTF-16 units, its terminating NUL included.
constexpr std::size_t buffer_units = 512;

}  // namespace

std::optional<std::string> read_registry_string(platform::Registry& registry, platform::RegistryRoot root,
                                                std::string_view key, std::string_view name) {
  auto value = registry.read(root, key, name);
  if (!value || value->type != platform::RegistryType::string) return std::nullopt;
  const std::u16string units = core::utf8_to_utf16(value->text);
  if (units.size() + 1 > buffer_units) return std::nullopt;
  return core::utf16_to_utf8(std::u16string_view(units).substr(0, units.find(u'\0')));
}

std::optional<std::uint32_t> read_registry_dword(platform::Registry& registry, std::string_view key,
                                                 std::string_view name) {
  auto value = registry.read(platform::RegistryRoot::current_user, key, name);
  if (!value || value->type != platform::RegistryType::dword) return std::nullopt;
  return value->number;
}

}  // namespace orivane::windows_rules
