#pragma once
// The world's graphics device: "gpu": {"name", "temperature", "clock", "load", "memory": {"total", "used"},
// "failures": ["temperature" | "clock" | "load" | "memory"]}; a listed query fails, an absent figure is unknown.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "core/json/record.hpp"

namespace orivane::platform::sim {

struct GpuMemoryEntry {
  std::uint64_t total = 0;
  std::uint64_t used = 0;
};

struct GpuEntry {
  std::string name;
  std::optional<double> temperature, clock, load;
  std::optional<GpuMemoryEntry> memory;
  std::vector<std::string> failures;

  bool fails(std::string_view query) const;
};

const core::json::Record<GpuMemoryEntry>& json_record(std::type_identity<GpuMemoryEntry>);
const core::json::Record<GpuEntry>& json_record(std::type_identity<GpuEntry>);

}  // namespace orivane::platform::sim
