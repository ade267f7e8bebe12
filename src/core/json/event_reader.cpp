#include "core/json/event_reader.hpp"

#include "core/json/read_errors.hpp"

namespace orivane::core::json {

void EventReader::note_grammar_error() {
  if (m_list.events[m_cursor].kind == EventKind::grammar_error) {
    fail_at(m_cursor, {.message = m_list.grammar_message, .kind = m_list.grammar_kind});
  }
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
        return fail_last({.message = "EOF while parsing a value", .kind = FailureKind::ends_early});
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
  return fail_at(m_cursor, {.message = "trailing characters", .kind = FailureKind::trailing_text});
}

bool EventReader::fail_type(const Event& found, std::string_view expected) {
  return fail_last({.message = invalid_type(m_list, found, expected),
                    .kind = FailureKind::wrong_type,
                    .expected = std::string(expected)});
}

bool EventReader::fail_value(const Event& found, std::string_view expected) {
  return fail_last({.message = invalid_value(m_list, found, expected),
                    .kind = FailureKind::out_of_range,
                    .expected = std::string(expected)});
}

bool EventReader::fail_length(std::size_t length, std::string_view expected) {
  return fail_last({.message = invalid_length(length, expected),
                    .kind = FailureKind::too_few_elements,
                    .expected = std::string(expected)});
}

bool EventReader::fail_duplicate(std::string_view key) {
  return fail_last({.message = duplicate_field(key), .kind = FailureKind::repeated_key, .key = std::string(key)});
}

bool EventReader::fail_missing(std::string_view key) {
  return fail_last({.message = missing_field(key), .kind = FailureKind::missing_key, .key = std::string(key)});
}

bool EventReader::fail_too_long(const Event& array_begin) {
  note_grammar_error();
  const std::string message =
      m_side == Side::file ? "trailing characters" : invalid_length(array_begin.length, "fewer elements in array");
  return fail_at(m_cursor, {.message = message, .kind = FailureKind::too_many_elements});
}

bool EventReader::fail_at(std::size_t event, ReadFailure failure) {
  if (!m_failure) {
    failure.event = event;
    m_failure = std::move(failure);
  }
  return false;
}

}  // namespace orivane::core::json
