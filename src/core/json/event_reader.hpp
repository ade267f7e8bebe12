#pragma once
// A cursor over an EventList for the record rules: takes events one by one, skips unknown values,
// and keeps the first failure with the event it is about. A grammar error met on the way is that
// failure, so nothing after the point where the input stopped being JSON is ever judged.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "core/json/events.hpp"

namespace orivane::core::json {

// Where the input came from: the bytes of a file, or a value parsed elsewhere (a command argument).
enum class Side { file, command };

struct ReadFailure {
  std::string message;
  std::size_t event = 0;  // index in EventList::events
  FailureKind kind = FailureKind::not_json;
  std::string expected;  // what the reader takes there, for a wrong type, range or length
  std::string key;       // the key given twice or left out
};

class EventReader {
 public:
  EventReader(const EventList& list, Side side) : m_list(list), m_side(side) {}

  const Event& next();
  EventKind peek_kind();
  std::string_view text(const Event& event) const { return m_list.text(event); }

  // Skips the whole value whose first event comes next.
  bool skip_value();
  // The value just read must be all there is.
  bool expect_end();

  // Each returns false, for `return in.fail_...;`. Only the first failure is kept.
  bool fail_type(const Event& found, std::string_view expected);
  bool fail_value(const Event& found, std::string_view expected);
  bool fail_length(std::size_t length, std::string_view expected);
  bool fail_duplicate(std::string_view key);
  // At an object's end: a required key was not given.
  bool fail_missing(std::string_view key);
  // The array that began with `array_begin` holds more elements than the reader takes; the next
  // event is the first extra one.
  bool fail_too_long(const Event& array_begin);

  const std::optional<ReadFailure>& failure() const { return m_failure; }

 private:
  bool fail_at(std::size_t event, ReadFailure failure);
  bool fail_last(ReadFailure failure) { return fail_at(m_cursor - 1, std::move(failure)); }
  void note_grammar_error();

  const EventList& m_list;
  Side m_side;
  std::size_t m_cursor = 0;
  std::optional<ReadFailure> m_failure;
};

}  // namespace orivane::core::json
