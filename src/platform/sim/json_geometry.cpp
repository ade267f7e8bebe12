#include "platform/sim/json_geometry.hpp"

namespace orivane::platform::sim {

Rect rect_from_json(const boost::json::value* value) {
  if (value == nullptr || !value->is_array() || value->as_array().size() != 4) return {};
  std::int32_t parts[4] = {0, 0, 0, 0};
  for (std::size_t i = 0; i < 4; ++i) {
    const auto& part = value->as_array()[i];
    if (part.is_int64()) parts[i] = static_cast<std::int32_t>(part.as_int64());
  }
  return {parts[0], parts[1], parts[2], parts[3]};
}

boost::json::array rect_to_json(const Rect& rect) { return {rect.left, rect.top, rect.right, rect.bottom}; }

}  // namespace orivane::platform::sim
