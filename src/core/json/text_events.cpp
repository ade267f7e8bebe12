#include "core/json/text_events.hpp"

#include <boost/json/basic_parser_impl.hpp>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>
#include <utility>

#include "core/spare_pool.hpp"

namespace orivane::core::json {
namespace {

constexpr std::size_t max_nesting = 128;
constexpr std::size_t no_stop = std::numeric_limits<std::size_t>::max();

// Receives Boost's parse events. It either records them into an EventList, or, to find where an
// event sits in the text, counts them and stops the parser at the wanted one.
class TextHandler {
 public:
  static constexpr std::size_t max_object_size = std::numeric_limits<std::size_t>::max();
  static constexpr std::size_t max_array_size = std::numeric_limits<std::size_t>::max();
  static constexpr std::size_t max_key_size = std::numeric_limits<std::size_t>::max();
  static constexpr std::size_t max_string_size = std::numeric_limits<std::size_t>::max();

  TextHandler(EventList* list, std::size_t stop_at) : m_list(list), m_stop_at(stop_at) {}

  bool on_document_begin(boost::json::error_code&) { return true; }
  bool on_document_end(boost::json::error_code&) { return true; }
  bool on_object_begin(boost::json::error_code& ec) { return emit({.kind = EventKind::object_begin}, ec); }
  bool on_object_end(std::size_t, boost::json::error_code& ec) { return emit({.kind = EventKind::object_end}, ec); }
  bool on_array_begin(boost::json::error_code& ec) { return emit({.kind = EventKind::array_begin}, ec); }
  bool on_array_end(std::size_t, boost::json::error_code& ec) { return emit({.kind = EventKind::array_end}, ec); }
  bool on_key_part(boost::json::string_view part, std::size_t, boost::json::error_code&) { return collect(part); }
  bool on_key(boost::json::string_view part, std::size_t, boost::json::error_code& ec) {
    return emit_text(EventKind::key, part, ec);
  }
  bool on_string_part(boost::json::string_view part, std::size_t, boost::json::error_code&) { return collect(part); }
  bool on_string(boost::json::string_view part, std::size_t, boost::json::error_code& ec) {
    return emit_text(EventKind::string, part, ec);
  }
  bool on_number_part(boost::json::string_view part, boost::json::error_code&) { return collect(part); }
  bool on_int64(std::int64_t value, boost::json::string_view, boost::json::error_code& ec) {
    m_part.clear();
    return emit({.kind = EventKind::signed_integer, .signed_integer = value}, ec);
  }
  bool on_uint64(std::uint64_t value, boost::json::string_view, boost::json::error_code& ec) {
    m_part.clear();
    return emit({.kind = EventKind::unsigned_integer, .unsigned_integer = value}, ec);
  }
  bool on_double(double value, boost::json::string_view last_part, boost::json::error_code& ec) {
    // Boost's conversion may miss the nearest double by one step, so a written number would not read back
    // as itself: the literal is converted again, correctly rounded.
    if (m_list) {
      collect(last_part);
      std::from_chars(m_part.data(), m_part.data() + m_part.size(), value);
      m_part.clear();
    }
    // Boost turns a number too large for a double into infinity; JSON has no such number.
    if (!std::isfinite(value)) {
      ec = boost::json::error::exponent_overflow;
      return false;
    }
    return emit({.kind = EventKind::floating, .floating = value}, ec);
  }
  bool on_bool(bool value, boost::json::error_code& ec) {
    return emit({.kind = EventKind::boolean, .boolean = value}, ec);
  }
  bool on_null(boost::json::error_code& ec) { return emit({.kind = EventKind::null}, ec); }
  bool on_comment_part(boost::json::string_view, boost::json::error_code&) { return true; }
  bool on_comment(boost::json::string_view, boost::json::error_code&) { return true; }

 private:
  bool collect(boost::json::string_view part) {
    if (m_list) m_part.append(part.data(), part.size());
    return true;
  }

  bool emit_text(EventKind kind, boost::json::string_view last_part, boost::json::error_code& ec) {
    collect(last_part);
    if (!stop_here(ec)) return false;
    if (m_list) m_list->push_text(kind, m_part);
    m_part.clear();
    return true;
  }

  bool emit(const Event& event, boost::json::error_code& ec) {
    if (!stop_here(ec)) return false;
    if (m_list) m_list->events.push_back(event);
    return true;
  }

  bool stop_here(boost::json::error_code& ec) {
    if (m_count++ != m_stop_at) return true;
    ec = boost::json::error::test_failure;
    return false;
  }

  EventList* m_list;
  std::size_t m_stop_at;
  std::size_t m_count = 0;
  std::string m_part;
};

std::size_t parse(std::string_view bytes, TextHandler handler, boost::json::error_code& ec) {
  boost::json::parse_options options;
  options.max_depth = max_nesting;
  boost::json::basic_parser<TextHandler> parser(options, handler);
  return parser.write_some(false, bytes.data(), bytes.size(), ec);
}

std::string grammar_message(const boost::json::error_code& ec, std::string_view bytes, std::size_t offset) {
  if (ec == boost::json::error::incomplete) return "EOF while parsing a value";
  if (ec == boost::json::error::too_deep) return "recursion limit exceeded";
  if (ec == boost::json::error::exponent_overflow) return "number out of range";
  if (ec == boost::json::error::illegal_leading_surrogate || ec == boost::json::error::illegal_trailing_surrogate ||
      ec == boost::json::error::expected_hex_digit || ec == boost::json::error::expected_utf16_escape) {
    return "invalid escape";
  }
  if (offset >= bytes.size()) return "EOF while parsing a value";
  const auto byte = static_cast<unsigned char>(bytes[offset]);
  char text[40];
  if (byte > 0x20 && byte < 0x7f) {
    std::snprintf(text, sizeof text, "unexpected character `%c`", byte);
  } else {
    std::snprintf(text, sizeof text, "unexpected byte 0x%02X", byte);
  }
  return text;
}

// Line and column after the first `count` bytes, as the error texts give them.
std::string position_after(std::string_view bytes, std::size_t count) {
  std::size_t line = 1;
  std::size_t line_start = 0;
  for (std::size_t i = 0; i < count; ++i) {
    if (bytes[i] == '\n') {
      ++line;
      line_start = i + 1;
    }
  }
  return " at line " + std::to_string(line) + " column " + std::to_string(count - line_start);
}

// Replays the parse up to the event and returns the count of bytes up to and including its last
// character. Boost stops before a bracket or literal, on a closing quote, and after a number.
std::size_t event_end(std::string_view bytes, const Event& event, std::size_t index) {
  boost::json::error_code ec;
  const std::size_t stop = parse(bytes, TextHandler(nullptr, index), ec);
  switch (event.kind) {
    case EventKind::signed_integer:
    case EventKind::unsigned_integer:
    case EventKind::floating:
      return stop;
    case EventKind::boolean:
      return stop + (event.boolean ? 4 : 5);
    case EventKind::null:
      return stop + 4;
    default:
      return stop + 1;
  }
}

// A kept list at most this large (events and texts): beyond it, one rare huge document would hold its memory for
// the process's whole life.
constexpr std::size_t max_kept_bytes = std::size_t{4} << 20;

}  // namespace

TextEvents::TextEvents(std::string_view bytes) : m_list(spares<EventList>().take()) {
  EventList& list = m_list;
  list.events.clear();
  list.texts.clear();
  list.grammar_message.clear();
  list.grammar_offset = 0;
  list.texts.reserve(bytes.size() / 2);
  boost::json::error_code ec;
  const std::size_t used = parse(bytes, TextHandler(&list, no_stop), ec);
  if (ec || used < bytes.size()) {
    list.grammar_message = ec ? grammar_message(ec, bytes, used) : "trailing characters";
    // A number out of range is found after its last digit; point at that digit.
    list.grammar_offset = ec == boost::json::error::exponent_overflow && used > 0 ? used - 1 : used;
    list.events.push_back({.kind = EventKind::grammar_error});
  } else {
    list.events.push_back({.kind = EventKind::end});
  }
}

TextEvents::~TextEvents() {
  if (m_list.events.capacity() * sizeof(Event) + m_list.texts.capacity() <= max_kept_bytes) {
    spares<EventList>().give_back(std::move(m_list));
  }
}

std::string describe_text_failure(std::string_view bytes, const EventList& list, const ReadFailure& failure) {
  const Event& event = list.events[failure.event];
  const std::size_t count = event.kind == EventKind::grammar_error ? std::min(list.grammar_offset + 1, bytes.size())
                                                                   : event_end(bytes, event, failure.event);
  return failure.message + position_after(bytes, std::min(count, bytes.size()));
}

}  // namespace orivane::core::json
