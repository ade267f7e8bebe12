#pragma once
// Request targets of the page bridge: the path and the query, percent-decoded exactly once (Boost.URL). A target
// that is not an origin-form address (RFC 3986), or holds malformed percent-encoding or a decoded NUL, is refused.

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

// Every byte but the unreserved characters as %XX.
std::string percent_encode(std::string_view text);
// Nothing when the target is refused; a key given twice keeps its later value.
std::optional<Target> parse_target(std::string_view target);

}  // namespace orivane::webshell::bridge
