#pragma once
// File side: the bytes of one JSON document (RFC 8259, UTF-8, no byte-order mark, nesting at most
// 128 deep, nothing but white space around the value) as events, and the position texts of its errors.

#include <string>
#include <string_view>

#include "core/json/event_reader.hpp"
#include "core/json/events.hpp"

namespace orivane::core::json {

// The events of one document's bytes. The list's memory is kept for the next document read, so a large file's list
// neither grows from nothing nor touches fresh pages on every read.
class TextEvents {
 public:
  explicit TextEvents(std::string_view bytes);
  ~TextEvents();
  TextEvents(const TextEvents&) = delete;
  TextEvents& operator=(const TextEvents&) = delete;

  const EventList& list() const { return m_list; }

 private:
  EventList m_list;
};

// A failure of the file side, its text and its parts, for putting it in a person's words: where the read stopped and
// what it met there.
struct TextFailure {
  FailureKind kind = FailureKind::not_json;
  // The reader's text followed by " at line {line} column {column}" (both from 1): the column of the last character of
  // the token the failure is about, or of the character where the grammar broke.
  std::string message;
  std::size_t line = 1;
  std::size_t column = 0;            // in bytes, as the message counts; 0 where the text ended at the start of a line
  std::size_t character_column = 0;  // the same place counted in characters, as an editor shows it
  // The value being read where the read stopped: "settings.iconSize", "fences[0]"; empty for the whole. It is the
  // value a wrong type, range or length is about, and the object a key given twice is in.
  std::string path;
  // What stood there: a value as JSON writes it ("48.0", "\"3\"", "[…]"), the character where the grammar broke
  // ("U+FEFF" for one that shows as nothing, "\xFF" for a byte that is no UTF-8), the text after a complete value, or
  // the key given twice; empty where the text ended or nothing more telling stands there.
  std::string met;
  std::string expected;  // what the reader takes there, for a wrong type, range or length: "u32", "a string"
};

TextFailure explain_text_failure(std::string_view bytes, const EventList& list, const ReadFailure& failure);

}  // namespace orivane::core::json
