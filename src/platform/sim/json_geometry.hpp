#pragma once
// Rectangles in the world file: arrays [left, top, right, bottom].

#include <boost/json.hpp>

#include "platform/types.hpp"

namespace orivane::platform::sim {

Rect rect_from_json(const boost::json::value* value);
boost::json::array rect_to_json(const Rect& rect);

}  // namespace orivane::platform::sim
