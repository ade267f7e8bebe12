#include "webshell/bridge/access.hpp"

#include <random>

#include "core/text.hpp"

namespace orivane::webshell::bridge {
namespace {

// Compares without stopping at the first difference, so the time taken says nothing about the token.
bool same_secret(std::string_view given, std::string_view secret) {
  unsigned char difference = given.size() == secret.size() ? 0 : 1;
  for (std::size_t i = 0; i < given.size(); ++i) {
    difference |= static_cast<unsigned char>(given[i] ^ secret[i % (secret.empty() ? 1 : secret.size())]);
  }
  return difference == 0 && !secret.empty();
}

std::optional<std::string_view> cookie_value(std::string_view header, std::string_view name) {
  while (!header.empty()) {
    const auto semicolon = header.find(';');
    std::string_view pair = header.substr(0, semicolon);
    header = semicolon == std::string_view::npos ? std::string_view{} : header.substr(semicolon + 1);
    while (!pair.empty() && pair.front() == ' ') pair.remove_prefix(1);
    const auto equals = pair.find('=');
    if (equals != std::string_view::npos && pair.substr(0, equals) == name) return pair.substr(equals + 1);
  }
  return std::nullopt;
}

}  // namespace

std::string AccessPolicy::host() const { return "127.0.0.1:" + std::to_string(port); }

std::string AccessPolicy::origin() const { return "http://" + host(); }

std::string AccessPolicy::cookie_name() const { return "orivane-" + std::to_string(port); }

std::optional<std::string> refusal(const AccessPolicy& policy, const RequestFacts& request) {
  // A foreign Host means DNS rebinding or a misdirected request.
  if (!request.host || !core::equals_ignore_ascii_case(*request.host, policy.host())) return "host not allowed";
  // Browsers always send Origin with upgrades and with requests that change something.
  const bool needs_origin = request.upgrade || (request.method != "GET" && request.method != "HEAD");
  if (request.origin ? *request.origin != policy.origin() : needs_origin) return "origin not allowed";
  if (request.fetch_site && *request.fetch_site != "same-origin" && *request.fetch_site != "none") {
    return "cross-site request not allowed";
  }
  const auto cookie = request.cookie ? cookie_value(*request.cookie, policy.cookie_name()) : std::nullopt;
  const bool token_ok = (request.query_token && same_secret(*request.query_token, policy.token)) ||
                        (cookie && same_secret(*cookie, policy.token));
  if (!token_ok) return "missing or wrong token";
  return std::nullopt;
}

std::string new_token() {
  std::random_device source;
  static constexpr char digits[] = "0123456789abcdef";
  std::string token;
  for (int i = 0; i < 32; ++i) {
    const auto byte = source() & 0xFF;
    token.push_back(digits[byte >> 4]);
    token.push_back(digits[byte & 15]);
  }
  return token;
}

}  // namespace orivane::webshell::bridge
