#pragma once
// The company, product and description texts of an executable's version resource, which the desktop scan uses to
// classify programs and the running-applications list to name them.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/shell.hpp"

namespace orivane::windows_rules {

struct VersionName {
  std::string company;
  std::string product;
  std::string description;
  bool operator==(const VersionName&) const = default;
};

// Tries the resource's own translations in order, then Chinese (PRC) and US English in UTF-16 and US English in
// the Western code page; a text no translation holds stays empty. Nothing for a file without version texts.
std::optional<VersionName> exe_version_name(platform::Shell& shell, std::string_view path);

// One text of one translation ("" when absent), up to its first NUL.
std::string query_version_string(const platform::VersionResource& resource, std::uint16_t language,
                                 std::uint16_t code_page, std::string_view name);

}  // namespace orivane::windows_rules
