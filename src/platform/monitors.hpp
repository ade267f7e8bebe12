#pragma once
// Monitors: the displays in the system's order, in physical pixels.

#include <cstdint>
#include <string>
#include <vector>

#include "core/result.hpp"
#include "platform/types.hpp"

namespace orivane::platform {

struct MonitorDesc {
  std::string device_name;  // may be empty
  Rect rect;
  Rect work;  // the part not covered by taskbars
  std::uint32_t dpi = 96;
  bool primary = false;
  bool operator==(const MonitorDesc&) const = default;
};

class Monitors {
 public:
  virtual ~Monitors() = default;
  virtual core::Result<std::vector<MonitorDesc>> list() = 0;
};

}  // namespace orivane::platform
