/*
 * Turns the stored interval into a usable wait, clamping it as unsigned 64-bit before it becomes a
 * signed duration: 0 gives 250 ms.
 */
#include "config/usage_limits.hpp"

#include <algorithm>
#include <cstdint>

namespace orivane::config {

std::chrono::milliseconds effective_sysmon_interval(const Settings& settings) {
  const auto limited =
      std::clamp<std::uint64_t>(settings.sysmon_interval_ms, min_sysmon_interval.count(), max_sysmon_interval.count());
  return std::chrono::milliseconds{limited};
}

}  // namespace orivane::config
