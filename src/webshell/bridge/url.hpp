#pragma once
// Request targets of the page bridge: the path and the query, percent-decoded exactly once.

#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace orivane::webshell::bridge {

struct Target {
  std::string path;
  std::map<std::string, std::string, std::less<>> query;

  std::optional<std::string_view> param(std::string_view key) const;
};

// Nothing on malformed percent-encoding or a decoded NUL byte.
std::optional<std::string> percent_decode(std::string_view text);
std::string percent_encode(std::string_view text);
std::optional<Target> parse_target(std::string_view target);

}  // namespace orivane::webshell::bridge
