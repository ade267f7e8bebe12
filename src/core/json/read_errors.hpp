#pragma once
// The texts of the record readers' failures: what was found, and what was expected instead.

#include <cstddef>
#include <string>
#include <string_view>

#include "core/json/events.hpp"

namespace orivane::core::json {

// "null", "boolean `true`", "integer `-1`", "floating point `48.0`", "string \"x\"", "sequence", "map".
std::string describe_found(const EventList& list, const Event& found);

std::string invalid_type(const EventList& list, const Event& found, std::string_view expected);
std::string invalid_value(const EventList& list, const Event& found, std::string_view expected);
std::string invalid_length(std::size_t length, std::string_view expected);
std::string duplicate_field(std::string_view key);
std::string missing_field(std::string_view key);

}  // namespace orivane::core::json
