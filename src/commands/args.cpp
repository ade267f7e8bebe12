/*
 * Checks the JSON arguments of a command against its contract and hands them out as C++ values.
 * read_args walks the declared arguments, read_value picks a reader by type, and the reader
 * returns a normalized JSON value or a reason in words; the first failure ends the reading. The
 * accessors of Args convert what the readers stored and rely on its form, for example that numbers
 * are doubles. An optional argument that is absent or null is not stored, so a lookup finds
 * nothing.
 */
#include "commands/args.hpp"

#include <boost/json/value_to.hpp>
#include <charconv>
#include <limits>

namespace orivane::commands {
namespace json = boost::json;

namespace {

// The shortest text that reads back as the same double takes at most 24 characters, so the buffer
// holds it and the error code needs no check. 5.0 becomes "5".
std::string number_text(double value) {
  char buffer[32];
  const auto end = std::to_chars(buffer, buffer + sizeof buffer, value).ptr;
  return std::string(buffer, end);
}

// How a mismatching value is named in a reason: "integer `5`", "string \"a\"", "sequence".
std::string describe(const json::value& value) {
  switch (value.kind()) {
    case json::kind::null:
      return "null";
    case json::kind::bool_:
      return std::string("boolean `") + (value.get_bool() ? "true" : "false") + "`";
    case json::kind::int64:
      return "integer `" + std::to_string(value.get_int64()) + "`";
    case json::kind::uint64:
      return "integer `" + std::to_string(value.get_uint64()) + "`";
    case json::kind::double_:
      return "floating point `" + number_text(value.get_double()) + "`";
    case json::kind::string:
      return "string \"" + std::string(value.get_string()) + "\"";
    case json::kind::array:
      return "sequence";
    case json::kind::object:
      return "map";
  }
  return "value";
}

// For a value of the wrong JSON kind, while invalid_value is for the right kind out of range: for
// an i32, a string is an invalid type and 3000000000 an invalid value.
std::string invalid_type(const json::value& value, std::string_view expected) {
  return "invalid type: " + describe(value) + ", expected " + std::string(expected);
}

std::string invalid_value(const json::value& value, std::string_view expected) {
  return "invalid value: " + describe(value) + ", expected " + std::string(expected);
}

// Reads an integer within [low, high]; a fraction is a type error, a value outside the range a value error.
core::Result<json::value> read_integer(const json::value& value, std::int64_t low, std::uint64_t high,
                                       std::string_view expected) {
  if (const auto* number = value.if_int64()) {
    // A negative number must not reach the comparison with high: the cast would turn -5 into a
    // huge unsigned value and refuse it for an i32. For a u32 the low bound of 0 has already
    // refused it.
    if (*number < low || (*number >= 0 && static_cast<std::uint64_t>(*number) > high)) {
      return core::user_error(invalid_value(value, expected));
    }
    return value;
  }
  if (const auto* number = value.if_uint64()) {
    // No caller passes a low bound above 0, so an unsigned value needs only the upper check.
    if (*number > high) return core::user_error(invalid_value(value, expected));
    return json::value(*number);
  }
  return core::user_error(invalid_type(value, expected));
}

core::Result<json::value> read_string(const json::value& value) {
  if (!value.is_string()) return core::user_error(invalid_type(value, "a string"));
  return value;
}

// Integers become doubles so that number and optional_point find a single kind; beyond 2^53 they
// may be rounded.
core::Result<json::value> read_number(const json::value& value) {
  if (value.is_int64()) return json::value(static_cast<double>(value.get_int64()));
  if (value.is_uint64()) return json::value(static_cast<double>(value.get_uint64()));
  if (value.is_double()) return value;
  return core::user_error(invalid_type(value, "f64"));
}

core::Result<json::value> read_point(const json::value& value) {
  const auto* array = value.if_array();
  if (!array) return core::user_error(invalid_type(value, "a tuple of size 2"));
  if (array->size() != 2) {
    return core::user_error("invalid length " + std::to_string(array->size()) + ", expected a tuple of size 2");
  }
  json::array point;
  for (const auto& element : *array) {
    auto number = read_number(element);
    if (!number) return number;
    point.push_back(std::move(*number));
  }
  return json::value(std::move(point));
}

// One bad element fails the whole list, and its reason comes back without its position. An empty
// array gives an empty list.
template <typename ReadElement>
core::Result<json::value> read_list(const json::value& value, ReadElement read_element) {
  const auto* array = value.if_array();
  if (!array) return core::user_error(invalid_type(value, "a sequence"));
  json::array list;
  for (const auto& element : *array) {
    auto read = read_element(element);
    if (!read) return read;
    list.push_back(std::move(*read));
  }
  return json::value(std::move(list));
}

bool is_optional(ArgType type) {
  return type == ArgType::optional_text || type == ArgType::optional_index || type == ArgType::optional_point ||
         type == ArgType::optional_records;
}

core::Result<json::value> read_value(const ContractArg& arg, const json::value& value, const RecordReaders& readers) {
  // The reader is looked up when an element is read, so only record types need an entry in
  // readers.
  const auto record_reader = [&](const json::value& element) -> core::Result<json::value> {
    const auto found = readers.find(arg.record);
    if (found == readers.end()) return core::user_error("no reader for record " + arg.record);
    return found->second(element);
  };
  switch (arg.type) {
    case ArgType::text:
    case ArgType::optional_text:
      return read_string(value);
    case ArgType::boolean:
      if (!value.is_bool()) return core::user_error(invalid_type(value, "a boolean"));
      return value;
    case ArgType::integer:
      return read_integer(value, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max(),
                          "i32");
    case ArgType::unsigned_integer:
      return read_integer(value, 0, std::numeric_limits<std::uint32_t>::max(), "u32");
    case ArgType::number:
      return read_number(value);
    case ArgType::optional_index:
      return read_integer(value, 0, std::numeric_limits<std::uint64_t>::max(), "usize");
    case ArgType::optional_point:
      return read_point(value);
    case ArgType::texts:
      return read_list(value, read_string);
    case ArgType::any:
      return value;
    case ArgType::record:
      return record_reader(value);
    case ArgType::optional_records:
    case ArgType::records:
      return read_list(value, record_reader);
  }
  return value;
}

}  // namespace

const json::value* Args::find(std::string_view key) const { return m_values.if_contains(key); }

std::string Args::text(std::string_view key) const { return optional_text(key).value_or(""); }

std::optional<std::string> Args::optional_text(std::string_view key) const {
  const auto* value = find(key);
  if (!value || !value->is_string()) return std::nullopt;
  return std::string(value->get_string());
}

bool Args::boolean(std::string_view key) const {
  const auto* value = find(key);
  return value && value->is_bool() && value->get_bool();
}

// For a key declared as integer, read_integer has checked the 32-bit range, so the cast loses
// nothing. A key that was not stored gives 0.
std::int32_t Args::integer(std::string_view key) const {
  const auto* value = find(key);
  return value ? static_cast<std::int32_t>(json::value_to<std::int64_t>(*value)) : 0;
}

std::uint32_t Args::unsigned_integer(std::string_view key) const {
  const auto* value = find(key);
  return value ? static_cast<std::uint32_t>(json::value_to<std::uint64_t>(*value)) : 0;
}

double Args::number(std::string_view key) const {
  const auto* value = find(key);
  return value && value->is_double() ? value->get_double() : 0.0;
}

std::optional<std::uint64_t> Args::optional_index(std::string_view key) const {
  const auto* value = find(key);
  if (!value) return std::nullopt;
  return json::value_to<std::uint64_t>(*value);
}

std::optional<Point> Args::optional_point(std::string_view key) const {
  const auto* value = find(key);
  if (!value || !value->is_array()) return std::nullopt;
  // read_point has stored exactly two doubles, which both get_double calls depend on: [3, 4]
  // arrives here as 3.0 and 4.0.
  return Point{value->get_array().at(0).get_double(), value->get_array().at(1).get_double()};
}

std::vector<std::string> Args::texts(std::string_view key) const {
  std::vector<std::string> list;
  if (const auto* value = find(key); value && value->is_array()) {
    // For a key declared as texts, read_string has already checked that each element is a string.
    for (const auto& element : value->get_array()) list.emplace_back(element.get_string());
  }
  return list;
}

// A found value is returned by reference into this Args and must not outlive it. Inside the
// method, json before :: still names the namespace, because that lookup ignores functions.
const json::value& Args::json(std::string_view key) const {
  // Never destroyed: a command may read its arguments while the process ends.
  static const json::value& absent = *new json::value;
  const auto* value = find(key);
  return value ? *value : absent;
}

core::Result<Args> read_args(const ContractCommand& command, const json::object& arguments,
                             const RecordReaders& readers) {
  Args args;
  // Only declared keys are copied; others in arguments are ignored without an error.
  for (const auto& arg : command.args) {
    const auto* value = arguments.if_contains(arg.key);
    // Null counts as missing only for optional types. For a required text it goes on to read_value
    // and fails with "invalid type: null, expected a string"; the type any keeps it.
    if (!value || (value->is_null() && is_optional(arg.type))) {
      if (is_optional(arg.type)) continue;
      return core::user_error("command " + command.name + " missing required key " + arg.key);
    }
    auto read = read_value(arg, *value, readers);
    if (!read) {
      return core::user_error("invalid args `" + arg.key + "` for command `" + command.name +
                              "`: " + read.error().message);
    }
    args.m_values.emplace(arg.key, std::move(*read));
  }
  return args;
}

}  // namespace orivane::commands
