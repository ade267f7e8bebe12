#include "core/json/text_events.hpp"

#include <boost/json/basic_parser_impl.hpp>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>
#include <utility>

#include "core/json/number_text.hpp"
#include "core/json/value_path.hpp"
#include "core/spare_pool.hpp"
#include "core/text.hpp"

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

struct GrammarFailure {
  FailureKind kind;
  std::string message;
};

GrammarFailure grammar_failure(const boost::json::error_code& ec, std::string_view bytes, std::size_t offset) {
  if (ec == boost::json::error::incomplete) return {FailureKind::ends_early, "EOF while parsing a value"};
  if (ec == boost::json::error::too_deep) return {FailureKind::too_deep, "recursion limit exceeded"};
  if (ec == boost::json::error::exponent_overflow) return {FailureKind::number_too_large, "number out of range"};
  if (ec == boost::json::error::illegal_leading_surrogate || ec == boost::json::error::illegal_trailing_surrogate ||
      ec == boost::json::error::expected_hex_digit || ec == boost::json::error::expected_utf16_escape) {
    return {FailureKind::not_json, "invalid escape"};
  }
  if (offset >= bytes.size()) return {FailureKind::ends_early, "EOF while parsing a value"};
  const auto byte = static_cast<unsigned char>(bytes[offset]);
  char text[40];
  if (byte > 0x20 && byte < 0x7f) {
    std::snprintf(text, sizeof text, "unexpected character `%c`", byte);
  } else {
    std::snprintf(text, sizeof text, "unexpected byte 0x%02X", byte);
  }
  return {FailureKind::not_json, text};
}

bool starts_character(char byte) { return (static_cast<unsigned char>(byte) & 0xC0) != 0x80; }

struct Place {
  std::size_t line = 1;
  std::size_t column = 0;
  std::size_t characters = 0;
};

// Line and column after the first `count` bytes, as the error texts give them, and the column in characters.
Place place_after(std::string_view bytes, std::size_t count) {
  Place place;
  std::size_t line_start = 0;
  for (std::size_t i = 0; i < count; ++i) {
    if (bytes[i] == '\n') {
      ++place.line;
      line_start = i + 1;
      place.characters = 0;
    } else if (starts_character(bytes[i])) {
      ++place.characters;
    }
  }
  place.column = count - line_start;
  return place;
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

// At most this many characters of the text are quoted back where a read stopped.
constexpr std::size_t max_quoted_characters = 16;

// The first characters of `text`, whole ones, with "…" when it goes on.
std::string first_characters(std::string_view text) {
  std::size_t characters = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (starts_character(text[i]) && ++characters > max_quoted_characters) {
      return sanitize_utf8(text.substr(0, i)) + "…";
    }
  }
  return sanitize_utf8(text);
}

// Characters that show as nothing where they stand: controls, the byte-order mark, the zero-width spaces and joiners,
// the line and paragraph separators and the direction marks.
bool shows_as_nothing(char32_t c) {
  return c <= 0x20 || (c >= 0x7F && c <= 0xA0) || c == 0xFEFF || (c >= 0x200B && c <= 0x200F) ||
         (c >= 0x2028 && c <= 0x202E) || (c >= 0x2060 && c <= 0x2064);
}

// The character at `offset` as it stands; "U+FEFF" for one that shows as nothing, "\xFF" for a byte that is no UTF-8.
std::string character_at(std::string_view bytes, std::size_t offset) {
  if (offset >= bytes.size()) return {};
  std::size_t end = offset + 1;
  while (end < bytes.size() && !starts_character(bytes[end])) ++end;
  const std::string_view character = bytes.substr(offset, end - offset);
  char escaped[12];
  const auto wide = utf8_to_utf16_strict(character);
  if (!wide || wide->empty()) {
    std::snprintf(escaped, sizeof escaped, "\\x%02X", static_cast<unsigned char>(character.front()));
    return escaped;
  }
  const char32_t c = wide->size() == 2 ? 0x10000 + ((char32_t{(*wide)[0]} - 0xD800) << 10) + ((*wide)[1] - 0xDC00)
                                       : char32_t{(*wide)[0]};
  if (!shows_as_nothing(c)) return std::string(character);
  std::snprintf(escaped, sizeof escaped, "U+%04X", static_cast<unsigned>(c));
  return escaped;
}

// The rest of the line from `offset`, cut short.
std::string excerpt_from(std::string_view bytes, std::size_t offset) {
  const std::string_view rest = bytes.substr(std::min(offset, bytes.size()));
  return first_characters(rest.substr(0, rest.find_first_of("\r\n")));
}

// A value as JSON would write it, containers only by their brackets, a long string cut short.
std::string value_as_written(const EventList& list, const Event& event) {
  switch (event.kind) {
    case EventKind::string:
    case EventKind::key:
      return "\"" + first_characters(list.text(event)) + "\"";
    case EventKind::array_begin:
      return "[…]";
    case EventKind::object_begin:
      return "{…}";
    case EventKind::null:
      return "null";
    case EventKind::boolean:
      return event.boolean ? "true" : "false";
    case EventKind::signed_integer:
      return std::to_string(event.signed_integer);
    case EventKind::unsigned_integer:
      return std::to_string(event.unsigned_integer);
    case EventKind::floating:
      return plain_number(event.floating);
    default:
      return {};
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
    auto failure =
        ec ? grammar_failure(ec, bytes, used) : GrammarFailure{FailureKind::trailing_text, "trailing characters"};
    list.grammar_kind = failure.kind;
    list.grammar_message = std::move(failure.message);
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

TextFailure explain_text_failure(std::string_view bytes, const EventList& list, const ReadFailure& failure) {
  const Event& event = list.events[failure.event];
  const bool grammar = event.kind == EventKind::grammar_error;
  const std::size_t count =
      grammar ? std::min(list.grammar_offset + 1, bytes.size()) : event_end(bytes, event, failure.event);
  const Place place = place_after(bytes, std::min(count, bytes.size()));
  TextFailure out{
      .kind = failure.kind,
      .message = failure.message + " at line " + std::to_string(place.line) + " column " + std::to_string(place.column),
      .line = place.line,
      .column = place.column,
      .character_column = place.characters,
      .path = event_path(list, failure.event),
      .expected = failure.expected};
  if (out.path.starts_with('.')) out.path.erase(0, 1);
  switch (failure.kind) {
    case FailureKind::not_json:
      out.met = character_at(bytes, list.grammar_offset);
      break;
    case FailureKind::trailing_text:
      out.met = grammar ? excerpt_from(bytes, list.grammar_offset) : std::string();
      break;
    case FailureKind::wrong_type:
    case FailureKind::out_of_range:
      out.met = value_as_written(list, event);
      break;
    case FailureKind::repeated_key:
    case FailureKind::missing_key:
      out.met = failure.key;
      break;
    default:
      break;
  }
  return out;
}

}  // namespace orivane::core::json
