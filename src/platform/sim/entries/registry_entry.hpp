#pragma once
// The world's registry: "registry": {"HKCU\\Control Panel\\Desktop": {"WallpaperStyle": {"type": "REG_SZ",
// "data": "10"}}}, keys and value names in the order they were written. "REG_DWORD" data is a u32, the data of
// "REG_SZ" and "REG_EXPAND_SZ" a string.

#include <cstdint>
#include <string>
#include <type_traits>
#include <variant>

#include "core/json/record.hpp"
#include "core/json/variant_rule.hpp"
#include "core/result.hpp"

namespace orivane::platform::sim {

struct RegistryValueEntry {
  std::string type = "REG_SZ";
  std::variant<std::string, std::uint32_t> data;
};

using RegistryKeyEntry = core::json::Keyed<RegistryValueEntry>;
using RegistryEntries = core::json::Keyed<RegistryKeyEntry>;

const core::json::Record<RegistryValueEntry>& json_record(std::type_identity<RegistryValueEntry>);

// Every value's data has its type's form and every type is one of the three; the error names the value.
core::Result<void> check_registry(const RegistryEntries& registry);

}  // namespace orivane::platform::sim
