#pragma once
// A monitor of the world file: "monitors": [{"device", "rect", "work", "dpi", "primary"}], in the system's order.

#include <cstdint>
#include <optional>
#include <string>
#include <type_traits>

#include "core/json/record.hpp"
#include "platform/types.hpp"

namespace orivane::platform::sim {

struct MonitorEntry {
  std::string device;
  Rect rect;
  std::optional<Rect> work;  // absent: the whole rectangle
  std::uint32_t dpi = 96;
  bool primary = false;
};

const core::json::Record<MonitorEntry>& json_record(std::type_identity<MonitorEntry>);

}  // namespace orivane::platform::sim
