#include "core/json/event_reader.hpp"

#include "core/json/read_errors.hpp"

namespace orivane::core::json {

void EventReader::note_grammar_error() {
  if (m_list.events[m_cursor].kind == EventKind::grammar_error) fail_at(m_cursor, m_list.grammar_message);
}

const Event& EventReader::next() {
  note_grammar_error();
  const Event& event = m_list.events[m_cursor];
  // The last event repeats for ever, so a reader that keeps asking stops at the same place.
  if (m_cursor + 1 < m_list.events.size()) ++m_cursor;
  return event;
}

EventKind EventReader::peek_kind() {
  note_grammar_error();
  return m_list.events[m_cursor].kind;
}

bool EventReader::skip_value() {
  std::size_t depth = 0;
  do {
    switch (next().kind) {
      case EventKind::object_begin:
      case EventKind::array_begin:
        ++depth;
        break;
      case EventKind::object_end:
      case EventKind::array_end:
        --depth;
        break;
      case EventKind::end:
        return fail_last("EOF while parsing a value");
      case EventKind::grammar_error:
        return false;
      default:
        break;
    }
  } while (depth > 0);
  return true;
}

bool EventReader::expect_end() {
  if (peek_kind() == EventKind::end) return true;
  return fail_at(m_cursor, "trailing characters");
}

bool EventReader::fail_type(const Event& found, std::string_view expected) {
  return fail_last(invalid_type(m_list, found, expected));
}

bool EventReader::fail_value(const Event& found, std::string_view expected) {
  return fail_last(invalid_value(m_list, found, expected));
}

bool EventReader::fail_length(std::size_t length, std::string_view expected) {
  return fail_last(invalid_length(length, expected));
}

bool EventReader::fail_duplicate(std::string_view key) { return fail_last(duplicate_field(key)); }

bool EventReader::fail_missing(std::string_view key) { return fail_last(missing_field(key)); }

bool EventReader::fail_too_long(const Event& array_begin) {
  note_grammar_error();
  if (m_side == Side::file) return fail_at(m_cursor, "trailing characters");
  return fail_at(m_cursor, invalid_length(array_begin.length, "fewer elements in array"));
}

bool EventReader::fail_at(std::size_t event, std::string message) {
  if (!m_failure) m_failure = ReadFailure{std::move(message), event};
  return false;
}

}  // namespace orivane::core::json
