#include "webshell/bridge/protocol.hpp"

#include <boost/json/parse.hpp>
#include <boost/json/serialize.hpp>

namespace orivane::webshell::bridge {
namespace json = boost::json;

namespace {

const json::string* string_field(const json::object& message, std::string_view key) {
  const auto* value = message.if_contains(key);
  return value ? value->if_string() : nullptr;
}

std::optional<std::uint64_t> id_field(const json::object& message) {
  const auto* value = message.if_contains("id");
  if (!value) return std::nullopt;
  if (const auto* id = value->if_uint64()) return *id;
  if (const auto* id = value->if_int64(); id && *id >= 0) return static_cast<std::uint64_t>(*id);
  return std::nullopt;
}

PageMessage parse_invoke(const json::object& message) {
  const auto id = id_field(message);
  if (!id) return ProtocolError{std::nullopt, "an invoke message needs a non-negative integer id"};
  const auto* command = string_field(message, "command");
  if (!command) return ProtocolError{id, "an invoke message needs a command name"};
  PageInvoke invoke{*id, std::string(*command), {}};
  if (const auto* args = message.if_contains("args"); args && !args->is_null()) {
    if (!args->is_object()) return ProtocolError{id, "command " + invoke.command + " expected an argument object"};
    invoke.args = args->get_object();
  }
  return invoke;
}

PageMessage parse_emit(const json::object& message) {
  const auto* event = string_field(message, "event");
  if (!event || event->empty()) return ProtocolError{std::nullopt, "an emit message needs an event name"};
  PageEmit emit{std::string(*event), nullptr, std::nullopt};
  if (const auto* payload = message.if_contains("payload")) emit.payload = *payload;
  if (const auto* target = message.if_contains("target"); target && !target->is_null()) {
    if (!target->is_string()) return ProtocolError{std::nullopt, "an emit target is a window label"};
    emit.target = std::string(target->get_string());
  }
  return emit;
}

}  // namespace

PageMessage parse_page_message(std::string_view text) {
  json::error_code error;
  const json::value parsed = json::parse(text, error);
  if (error) return ProtocolError{std::nullopt, "message is not JSON"};
  const auto* message = parsed.if_object();
  if (!message) return ProtocolError{std::nullopt, "message is not a JSON object"};
  const auto* kind = string_field(*message, "kind");
  if (kind && *kind == "invoke") return parse_invoke(*message);
  if (kind && *kind == "emit") return parse_emit(*message);
  return ProtocolError{id_field(*message), "unknown message kind"};
}

std::string write_reply(std::uint64_t id, const Reply& reply) {
  json::object message{{"kind", "reply"}, {"id", id}};
  if (reply.kind == Reply::Kind::resolved) {
    message.emplace("ok", true);
    message.emplace("value", reply.value);
  } else {
    message.emplace("ok", false);
    message.emplace("error", reply.value);
  }
  return json::serialize(message);
}

std::string write_event(std::string_view event, const json::value& payload) {
  return json::serialize(json::object{{"kind", "event"}, {"event", event}, {"payload", payload}});
}

std::string write_event_json(std::string_view event, std::string_view payload_json) {
  const std::string head = R"({"kind":"event","event":)" + json::serialize(json::value(event)) + R"(,"payload":)";
  std::string message;
  message.reserve(head.size() + payload_json.size() + 1);
  message.append(head).append(payload_json).push_back('}');
  return message;
}

std::string write_error(std::string_view text) {
  return json::serialize(json::object{{"kind", "error"}, {"error", text}});
}

}  // namespace orivane::webshell::bridge
