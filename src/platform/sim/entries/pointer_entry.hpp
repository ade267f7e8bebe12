#pragma once
// The cursor and the mouse buttons held now: "pointer": {"position": [x, y], "buttons": ["left" | "right" |
// "middle" | "x1" | "x2"]}.

#include <array>
#include <cstdint>
#include <string>
#include <type_traits>
#include <vector>

#include "core/json/record.hpp"

namespace orivane::platform::sim {

struct PointerEntry {
  std::array<std::int32_t, 2> position{};
  std::vector<std::string> buttons;
};

const core::json::Record<PointerEntry>& json_record(std::type_identity<PointerEntry>);

}  // namespace orivane::platform::sim
