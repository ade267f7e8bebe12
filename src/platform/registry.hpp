#pragma once
// Registry: typed values under the current user's and the machine's keys. Key paths and value names are
// matched without regard to letter case.

#include <cstdint>
#include <string>
#include <string_view>

#include "core/result.hpp"

namespace orivane::platform {

enum class RegistryRoot { current_user, local_machine };

enum class RegistryType { string, expandable_string, dword };

struct RegistryValue {
  RegistryType type = RegistryType::string;
  std::string text;          // the string types
  std::uint32_t number = 0;  // dword

  static RegistryValue string(std::string value) { return {RegistryType::string, std::move(value), 0}; }
  static RegistryValue dword(std::uint32_t value) { return {RegistryType::dword, {}, value}; }
  bool operator==(const RegistryValue&) const = default;
};

class Registry {
 public:
  virtual ~Registry() = default;
  // Fails with error_code::file_not_found when the key or the value is absent.
  virtual core::Result<RegistryValue> read(RegistryRoot root, std::string_view key, std::string_view name) = 0;
  // Creates the key when it is missing.
  virtual core::Result<void> write(RegistryRoot root, std::string_view key, std::string_view name,
                                   const RegistryValue& value) = 0;
  virtual core::Result<void> remove(RegistryRoot root, std::string_view key, std::string_view name) = 0;
};

}  // namespace orivane::platform
