#include "platform/sim/entries/registry_entry.hpp"

#include "platform/sim/host_error.hpp"
#include "platform/types.hpp"

namespace orivane::platform::sim {

const core::json::Record<RegistryValueEntry>& json_record(std::type_identity<RegistryValueEntry>) {
  static const core::json::Record<RegistryValueEntry> record{
      "RegistryValueEntry",
      {{"type", &RegistryValueEntry::type, core::json::required}, {"data", &RegistryValueEntry::data}}};
  return record;
}

core::Result<void> check_registry(const RegistryEntries& registry) {
  for (const auto& [key, values] : registry) {
    for (const auto& [name, value] : values) {
      const bool number = std::holds_alternative<std::uint32_t>(value.data);
      const char* problem = nullptr;
      if (value.type == "REG_DWORD") {
        if (!number) problem = "a REG_DWORD value's data is a u32";
      } else if (value.type == "REG_SZ" || value.type == "REG_EXPAND_SZ") {
        if (number) problem = "a string value's data is a string";
      } else {
        problem = "the type is REG_SZ, REG_EXPAND_SZ or REG_DWORD";
      }
      if (problem != nullptr) {
        return make_error(error_code::invalid_data,
                          "world.json: registry value \"" + name + "\" of key \"" + key + "\": " + problem);
      }
    }
  }
  return core::ok();
}

}  // namespace orivane::platform::sim
