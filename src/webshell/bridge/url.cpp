#include "webshell/bridge/url.hpp"

#include <boost/url/encode.hpp>
#include <boost/url/parse.hpp>
#include <boost/url/rfc/unreserved_chars.hpp>
#include <boost/url/url_view.hpp>

namespace orivane::webshell::bridge {
namespace {

// A decoded NUL would cut a path short where it reaches the file system.
bool has_nul(std::string_view text) { return text.find('\0') != std::string_view::npos; }

}  // namespace

std::optional<std::string_view> Target::param(std::string_view key) const {
  const auto found = query.find(key);
  if (found == query.end()) return std::nullopt;
  return std::string_view(found->second);
}

std::string percent_encode(std::string_view text) { return boost::urls::encode(text, boost::urls::unreserved_chars); }

std::optional<Target> parse_target(std::string_view target) {
  const auto url = boost::urls::parse_origin_form(target);
  if (!url) return std::nullopt;
  Target parsed{url->path(), {}};
  if (has_nul(parsed.path)) return std::nullopt;
  // params() decodes each key and value once, with '+' standing for a space as HTML forms write it.
  for (auto param : url->params()) {
    if (param.key.empty() && !param.has_value) continue;  // "a=1&&b=2"
    if (has_nul(param.key) || has_nul(param.value)) return std::nullopt;
    parsed.query.insert_or_assign(std::move(param.key), std::move(param.value));
  }
  return parsed;
}

}  // namespace orivane::webshell::bridge
