/*
 * Walks a parsed value depth first and flattens it into events: a container's begin and end
 * enclose its members' events, and one end event closes the list.
 */
#include "core/json/value_events.hpp"

namespace orivane::core::json {
namespace {

// Borrows the characters, so the result lasts no longer than the string it came from.
std::string_view view(boost::json::string_view text) { return {text.data(), text.size()}; }

// Recurses once per nesting level, appending to the same list: {"a":[1]} gives object_begin, key,
// array_begin with length 1, signed_integer, array_end, object_end.
void append_value(EventList& list, const boost::json::value& value) {
  switch (value.kind()) {
    case boost::json::kind::null:
      list.events.push_back({.kind = EventKind::null});
      break;
    case boost::json::kind::bool_:
      list.events.push_back({.kind = EventKind::boolean, .boolean = value.get_bool()});
      break;
    case boost::json::kind::int64:
      list.events.push_back({.kind = EventKind::signed_integer, .signed_integer = value.get_int64()});
      break;
    case boost::json::kind::uint64:
      list.events.push_back({.kind = EventKind::unsigned_integer, .unsigned_integer = value.get_uint64()});
      break;
    case boost::json::kind::double_:
      list.events.push_back({.kind = EventKind::floating, .floating = value.get_double()});
      break;
    case boost::json::kind::string:
      list.push_text(EventKind::string, view(value.get_string()));
      break;
    case boost::json::kind::array:
      list.events.push_back({.kind = EventKind::array_begin, .length = value.get_array().size()});
      for (const auto& element : value.get_array()) append_value(list, element);
      list.events.push_back({.kind = EventKind::array_end});
      break;
    case boost::json::kind::object:
      // Unlike an array's, an object's begin event is given no length.
      list.events.push_back({.kind = EventKind::object_begin});
      for (const auto& member : value.get_object()) {
        list.push_text(EventKind::key, view(member.key()));
        append_value(list, member.value());
      }
      list.events.push_back({.kind = EventKind::object_end});
      break;
  }
}

}  // namespace

EventList events_from_value(const boost::json::value& value) {
  EventList list;
  append_value(list, value);
  // Added here, not in the recursion, so that it comes once, after the whole value.
  list.events.push_back({.kind = EventKind::end});
  return list;
}

}  // namespace orivane::core::json
