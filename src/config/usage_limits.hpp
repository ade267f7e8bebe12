#pragma once
// Settings that are stored as the user (or an edited file) left them but would make a loop spin or
// a wait overflow if used raw. Their users read them through these helpers, so the stored value
// stays what was written while the program stays responsive.

#include <chrono>

#include "config/records.hpp"

namespace orivane::config {

inline constexpr std::chrono::milliseconds min_sysmon_interval{250};
inline constexpr std::chrono::milliseconds max_sysmon_interval{std::chrono::hours{1}};

// `sysmon_interval_ms` kept between min_sysmon_interval and max_sysmon_interval: 0 would sample
// without pause, and 2^64 - 1 ms does not fit a deadline.
std::chrono::milliseconds effective_sysmon_interval(const Settings& settings);

}  // namespace orivane::config
