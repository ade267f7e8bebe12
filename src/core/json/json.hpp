#pragma once
// The strict JSON core: every configuration record, command argument and payload is read and
// written through it. A record is declared once, by a field table (record.hpp), and that table
// drives reading, writing and equality, so the three cannot drift apart.
//
// Reading is strict: integers must be written as integers and fit their type, null is accepted
// only in optional fields, a record key given twice fails, unknown keys are skipped, a missing key
// keeps the record's default. The file side reads bytes and says where an error is; the command
// side reads a value parsed elsewhere. Writing never fails.
//
// Declaring a record (in the record's own namespace, next to the struct):
//
//   struct Pin {
//     std::string id;
//     std::optional<std::string> icon;
//     bool missing = false;
//   };
//   const core::json::Record<Pin>& json_record(std::type_identity<Pin>) {
//     static const core::json::Record<Pin> record{"Pin", {{"id", &Pin::id}, {"icon", &Pin::icon},
//                                                          {"missing", &Pin::missing}}};
//     return record;
//   }
//
//   Result<Pin> pin = core::json::read_text<Pin>(bytes);
//   std::string text = core::json::write_text(*pin, core::json::Layout::indented);

#include <optional>
#include <string>
#include <string_view>

#include "core/json/event_reader.hpp"
#include "core/json/record.hpp"
#include "core/json/rules.hpp"
#include "core/json/text_events.hpp"
#include "core/json/value_events.hpp"
#include "core/json/value_path.hpp"
#include "core/json/writer.hpp"
#include "core/result.hpp"

namespace orivane::core::json {

// The one value the events hold; none when it fails, and then `in` holds the failure.
template <typename T>
std::optional<T> read_events(EventReader& in) {
  T out{};
  if (Rule<T>::read(in, out) && in.expect_end()) return out;
  return std::nullopt;
}

// File side: the bytes must hold exactly one JSON value. Errors end with " at line L column C"; `explained`, when
// given, receives the failure in parts, for telling a person where and what.
template <typename T>
Result<T> read_text(std::string_view bytes, std::optional<TextFailure>* explained = nullptr) {
  const TextEvents events(bytes);
  EventReader in(events.list(), Side::file);
  if (auto out = read_events<T>(in)) return std::move(*out);
  TextFailure failure = explain_text_failure(bytes, events.list(), *in.failure());
  Error error = user_error(failure.message);
  if (explained) *explained = std::move(failure);
  return error;
}

// Command side: a value already parsed, such as one argument of a command.
template <typename T>
Result<T> read_value(const boost::json::value& value) {
  const EventList events = events_from_value(value);
  EventReader in(events, Side::command);
  if (auto out = read_events<T>(in)) return std::move(*out);
  return user_error(in.failure()->message);
}

// A value already parsed that is one part, named `where`, of a larger document: the error says where in it the
// failure lies, as in "monitors[1].dpi: invalid type: string \"96\", expected u32".
template <typename T>
Result<T> read_value_at(const boost::json::value& value, std::string_view where) {
  const EventList events = events_from_value(value);
  EventReader in(events, Side::command);
  if (auto out = read_events<T>(in)) return std::move(*out);
  const ReadFailure& failure = *in.failure();
  return user_error(std::string(where) + event_path(events, failure.event) + ": " + failure.message);
}

// Appends a value to a document being written, e.g. a record inside a larger payload.
template <typename T>
void write(Writer& out, const T& value) {
  Rule<T>::write(out, value);
}

template <typename T>
std::string write_text(const T& value, Layout layout) {
  Writer out(layout);
  write(out, value);
  return out.take();
}

// The value a command answers with, built without text.
template <typename T>
boost::json::value write_value(const T& value) {
  Writer out(Layout::value);
  write(out, value);
  return out.take_value();
}

template <typename T>
bool equal(const T& a, const T& b) {
  return Rule<T>::equal(a, b);
}

}  // namespace orivane::core::json
