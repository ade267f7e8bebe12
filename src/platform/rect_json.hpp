#pragma once
// A rectangle in JSON records: [left, top, right, bottom].

#include <array>
#include <cstdint>

#include "core/json/rules.hpp"
#include "platform/types.hpp"

namespace orivane::core::json {

template <>
struct Rule<platform::Rect> : TupleFormRule<Rule<platform::Rect>, platform::Rect, std::array<std::int32_t, 4>> {
  static Tuple to_tuple(const platform::Rect& rect) { return {rect.left, rect.top, rect.right, rect.bottom}; }
  static platform::Rect from_tuple(const Tuple& values) { return {values[0], values[1], values[2], values[3]}; }
};

}  // namespace orivane::core::json
