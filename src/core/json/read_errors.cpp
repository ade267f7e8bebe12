#include "core/json/read_errors.hpp"

#include <cstdio>

#include "core/json/number_text.hpp"

namespace orivane::core::json {
namespace {

// Quotes a found string so that control characters stay visible in the message.
std::string quoted(std::string_view text) {
  std::string out = "\"";
  for (const char c : text) {
    switch (c) {
      case '"':
        out += "\\\"";
        break;
      case '\\':
        out += "\\\\";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\r':
        out += "\\r";
        break;
      case '\t':
        out += "\\t";
        break;
      case '\0':
        out += "\\0";
        break;
      default:
        if (static_cast<unsigned char>(c) < 0x20) {
          char escaped[12];
          std::snprintf(escaped, sizeof escaped, "\\u{%x}", static_cast<unsigned>(c));
          out += escaped;
        } else {
          out += c;
        }
    }
  }
  out += '"';
  return out;
}

}  // namespace

std::string describe_found(const EventList& list, const Event& found) {
  switch (found.kind) {
    case EventKind::null:
      return "null";
    case EventKind::boolean:
      return found.boolean ? "boolean `true`" : "boolean `false`";
    case EventKind::signed_integer:
      return "integer `" + std::to_string(found.signed_integer) + "`";
    case EventKind::unsigned_integer:
      return "integer `" + std::to_string(found.unsigned_integer) + "`";
    case EventKind::floating:
      return "floating point `" + plain_number(found.floating) + "`";
    case EventKind::string:
    case EventKind::key:
      return "string " + quoted(list.text(found));
    case EventKind::array_begin:
      return "sequence";
    case EventKind::object_begin:
      return "map";
    case EventKind::array_end:
    case EventKind::object_end:
    case EventKind::end:
    case EventKind::grammar_error:
      break;
  }
  return "end of input";
}

std::string invalid_type(const EventList& list, const Event& found, std::string_view expected) {
  return "invalid type: " + describe_found(list, found) + ", expected " + std::string(expected);
}

std::string invalid_value(const EventList& list, const Event& found, std::string_view expected) {
  return "invalid value: " + describe_found(list, found) + ", expected " + std::string(expected);
}

std::string invalid_length(std::size_t length, std::string_view expected) {
  return "invalid length " + std::to_string(length) + ", expected " + std::string(expected);
}

std::string duplicate_field(std::string_view key) { return "duplicate field `" + std::string(key) + "`"; }

std::string missing_field(std::string_view key) { return "missing field `" + std::string(key) + "`"; }

}  // namespace orivane::core::json
