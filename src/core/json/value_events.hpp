#pragma once
// Command side: a value that was already parsed (a command's argument) as events.

#include <boost/json/value.hpp>

#include "core/json/events.hpp"

namespace orivane::core::json {

EventList events_from_value(const boost::json::value& value);

}  // namespace orivane::core::json
