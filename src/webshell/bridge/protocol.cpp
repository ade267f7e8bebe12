#include "webshell/bridge/protocol.hpp"

#include <boost/json/parse.hpp>
#include <boost/json/serialize.hpp>
#include <charconv>

#include "core/json/text_events.hpp"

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

// A "\uD800"-style escape of half a UTF-16 pair with no other half: a page's JSON.stringify writes one for a
// string cut inside a pair (user text sliced by code units), and the JSON reader refuses the whole message.
bool has_lone_surrogate_escape(std::string_view text) {
  // Whether a backslash, "u" and four hexadecimal digits with a value in [low, high] stand at `at`.
  const auto surrogate_at = [&](std::size_t at, unsigned low, unsigned high) {
    if (at + 6 > text.size() || text.substr(at, 2) != "\\u") return false;
    unsigned unit = 0;
    const char* end = text.data() + at + 6;
    const auto [stop, error] = std::from_chars(text.data() + at + 2, end, unit, 16);
    return error == std::errc() && stop == end && unit >= low && unit <= high;
  };
  for (std::size_t i = 0; i + 1 < text.size(); ++i) {
    if (text[i] != '\\') continue;
    if (surrogate_at(i, 0xD800, 0xDBFF)) {
      if (!surrogate_at(i + 6, 0xDC00, 0xDFFF)) return true;
      i += 11;
    } else if (surrogate_at(i, 0xDC00, 0xDFFF)) {
      return true;
    } else {
      ++i;  // the escaped character, which may itself be a backslash
    }
  }
  return false;
}

// What a message the JSON reader refused still tells: the id and command of its call, where they stand at
// the top level before the point where the reading failed (a page writes "kind", "id" and "command" first).
ProtocolError unreadable_message(std::string_view text, const json::error_code& error) {
  const core::json::TextEvents read(text);
  const auto& list = read.list();
  std::optional<std::uint64_t> id;
  std::string command;
  std::size_t depth = 0;
  for (std::size_t i = 0; i + 1 < list.events.size(); ++i) {
    const auto& event = list.events[i];
    const auto& next = list.events[i + 1];
    if (event.kind == core::json::EventKind::object_begin || event.kind == core::json::EventKind::array_begin) ++depth;
    if (event.kind == core::json::EventKind::object_end || event.kind == core::json::EventKind::array_end) --depth;
    if (depth != 1 || event.kind != core::json::EventKind::key) continue;
    const auto key = list.text(event);
    if (key == "id" && next.kind == core::json::EventKind::unsigned_integer) id = next.unsigned_integer;
    if (key == "id" && next.kind == core::json::EventKind::signed_integer && next.signed_integer >= 0) {
      id = static_cast<std::uint64_t>(next.signed_integer);
    }
    if (key == "command" && next.kind == core::json::EventKind::string) command = list.text(next);
  }
  if (!id) return ProtocolError{std::nullopt, "message is not JSON"};
  const std::string reason = has_lone_surrogate_escape(text) ? "消息的文字中有无效字符（不成对的 UTF-16 代理项）"
                             : error == json::error::too_deep ? "消息的嵌套超过 32 层"
                                                              : "消息不是有效的 JSON";
  return ProtocolError{id, (command.empty() ? "无法执行命令：" : "无法执行「" + command + "」：") + reason};
}

}  // namespace

PageMessage parse_page_message(std::string_view text) {
  json::error_code error;
  const json::value parsed = json::parse(text, error);
  if (error) return unreadable_message(text, error);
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
