#pragma once
// A program file's version texts: "versions": {"<lower-case path>": {"translations": [[language, code_page]],
// "tables": [{"language", "code_page", "strings": {"CompanyName": ...}}]}}.

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <type_traits>
#include <vector>

#include "core/json/record.hpp"

namespace orivane::platform::sim {

struct VersionTableEntry {
  std::uint32_t language = 0;
  std::uint32_t code_page = 0;
  std::map<std::string, std::string> strings;
};

struct VersionEntry {
  std::vector<std::array<std::uint32_t, 2>> translations;
  std::vector<VersionTableEntry> tables;
};

const core::json::Record<VersionTableEntry>& json_record(std::type_identity<VersionTableEntry>);
const core::json::Record<VersionEntry>& json_record(std::type_identity<VersionEntry>);

}  // namespace orivane::platform::sim
