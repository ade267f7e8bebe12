#pragma once
// Reading single registry values the way the rest of the program needs them: any failure is simply no value.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/registry.hpp"

namespace orivane::windows_rules {

// A plain string value (not an expandable one) of at most 511 UTF-16 units, up to its first NUL.
std::optional<std::string> read_registry_string(platform::Registry& registry, platform::RegistryRoot root,
                                                std::string_view key, std::string_view name);
// A DWORD value under the current user's key.
std::optional<std::uint32_t> read_registry_dword(platform::Registry& registry, std::string_view key,
                                                 std::string_view name);

}  // namespace orivane::windows_rules
