#pragma once
// A JSON value as a flat list of events in document order. Both readers produce it (from the bytes
// of a file, or from an already parsed value), so one set of record rules serves both.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace orivane::core::json {

enum class EventKind : std::uint8_t {
  object_begin,
  object_end,
  array_begin,
  array_end,
  key,
  string,
  signed_integer,
  unsigned_integer,
  floating,
  boolean,
  null,
  end,            // the value is complete and nothing follows it
  grammar_error,  // the input stops being JSON here; EventList::grammar_message says why
};

// What stopped a read, for those who put it in a person's words; the reader's own message says it in the log's.
enum class FailureKind : std::uint8_t {
  not_json,           // the grammar broke at a character
  ends_early,         // the text ended inside the value
  trailing_text,      // something follows the complete value
  too_deep,           // arrays and objects nested beyond the limit
  number_too_large,   // a number no double holds
  wrong_type,         // a value of the wrong JSON kind
  out_of_range,       // an integer outside the field's range
  too_few_elements,   // an array too short for a fixed-size field
  too_many_elements,  // an array longer than the record it stands for
  repeated_key,       // a record's key given twice in one object
  missing_key,        // a required key left out
};

// Kept small: a large file is tens of thousands of events, and their list's size is most of what reading costs.
// Each kind uses at most one member of the union.
struct Event {
  EventKind kind = EventKind::end;
  bool boolean = false;
  union {
    std::int64_t signed_integer = 0;
    std::uint64_t unsigned_integer;
    double floating;
    std::size_t text_offset;  // key and string: decoded text inside EventList::texts
    std::size_t length;       // array_begin from a parsed value: its element count
  };
  std::size_t text_size = 0;
};

// Always ends with exactly one event of kind `end` or `grammar_error`.
struct EventList {
  std::vector<Event> events;
  std::string texts;
  std::string grammar_message;
  FailureKind grammar_kind = FailureKind::not_json;
  std::size_t grammar_offset = 0;  // byte of the input at which the grammar error was found

  std::string_view text(const Event& event) const {
    return std::string_view(texts).substr(event.text_offset, event.text_size);
  }

  void push_text(EventKind kind, std::string_view text) {
    events.push_back({.kind = kind, .text_offset = texts.size(), .text_size = text.size()});
    texts.append(text);
  }
};

}  // namespace orivane::core::json
