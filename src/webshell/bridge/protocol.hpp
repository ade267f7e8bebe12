#pragma once
// The messages of the page bridge's WebSocket, one JSON object per text frame (docs/architecture.md,
// "Page bridge"). Page to native: "invoke" and "emit". Native to page: "reply", "event" and "error".

#include <boost/json/object.hpp>
#include <boost/json/value.hpp>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "webshell/invocation.hpp"

namespace orivane::webshell::bridge {

struct PageInvoke {
  std::uint64_t id = 0;
  std::string command;
  boost::json::object args;
};

// An event one page sends to every window, or to the window with `target` as its label.
struct PageEmit {
  std::string event;
  boost::json::value payload;
  std::optional<std::string> target;
};

// A message that cannot be carried out; when it named an invocation id, the refusal answers that call.
struct ProtocolError {
  std::optional<std::uint64_t> id;
  std::string text;
};

using PageMessage = std::variant<PageInvoke, PageEmit, ProtocolError>;

PageMessage parse_page_message(std::string_view text);

std::string write_reply(std::uint64_t id, const Reply& reply);
std::string write_event(std::string_view event, const boost::json::value& payload);
// The same message around a payload this program wrote as JSON text already; the text is copied in once.
std::string write_event_json(std::string_view event, std::string_view payload_json);
std::string write_error(std::string_view text);

}  // namespace orivane::webshell::bridge
