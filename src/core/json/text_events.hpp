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

// The failure's message followed by " at line {line} column {column}" (both from 1): the column of
// the last character of the token the failure is about, or of the character where the grammar broke.
std::string describe_text_failure(std::string_view bytes, const EventList& list, const ReadFailure& failure);

}  // namespace orivane::core::json
