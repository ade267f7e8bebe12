#pragma once
// The world's registry: "registry": {"HKCU\\Control Panel\\Desktop": {"WallpaperStyle": {"type": "REG_SZ",
// "data": "10"}}}, keys and value names in the order they were written. "REG_DWORD" data is a u32, the data of
// "REG_SZ" and "REG_EXPAND_SZ" a string.

#include <cstdint>
#include <string>
#include <type_traits>
#include <variant>

#include "core/json/record.hpp"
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

namespace orivane::core::json {

// Registry data: a string or a u32, as the value's type says.
template <>
struct Rule<std::variant<std::string, std::uint32_t>> {
  using Data = std::variant<std::string, std::uint32_t>;
  static bool read(EventReader& in, Data& out) {
    if (in.peek_kind() == EventKind::string) return Rule<std::string>::read(in, out.emplace<std::string>());
    if (in.peek_kind() == EventKind::signed_integer || in.peek_kind() == EventKind::unsigned_integer) {
      return Rule<std::uint32_t>::read(in, out.emplace<std::uint32_t>());
    }
    return in.fail_type(in.next(), "a string or u32");
  }
  static void write(Writer& out, const Data& value) {
    if (const auto* text = std::get_if<std::string>(&value)) {
      out.string(*text);
    } else {
      Rule<std::uint32_t>::write(out, std::get<std::uint32_t>(value));
    }
  }
  static bool equal(const Data& a, const Data& b) { return a == b; }
  static std::string page_type(PageTypes&) { return "string | number"; }
};

}  // namespace orivane::core::json
