#pragma once
// Who may talk to the page bridge: only our own pages, loaded from our own origin, holding this run's
// secret token. Every request and every WebSocket upgrade passes this check before anything else.

#include <optional>
#include <string>
#include <string_view>

namespace orivane::webshell::bridge {

struct AccessPolicy {
  unsigned short port = 0;
  std::string token;

  std::string host() const;         // "127.0.0.1:<port>"
  std::string origin() const;       // "http://127.0.0.1:<port>"
  std::string cookie_name() const;  // per port, since browsers share cookies between ports of one host
};

// What the check looks at in a request; absent headers are nullopt.
struct RequestFacts {
  std::string_view method;
  std::optional<std::string_view> host;
  std::optional<std::string_view> origin;
  std::optional<std::string_view> fetch_site;  // Sec-Fetch-Site
  std::optional<std::string_view> cookie;
  std::optional<std::string_view> query_token;
  bool upgrade = false;
};

// Nothing when the request may go on, otherwise the reason it is refused (never containing the token).
std::optional<std::string> refusal(const AccessPolicy& policy, const RequestFacts& request);

// Generates a fresh secret: 32 random bytes as hexadecimal text.
std::string new_token();

}  // namespace orivane::webshell::bridge
