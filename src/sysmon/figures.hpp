#pragma once
// The rules that turn raw load figures into the sample's values; pure, so they are tested as tables.

#include <chrono>
#include <cstdint>
#include <optional>
#include <vector>

#include "config/records.hpp"
#include "platform/system_load.hpp"
#include "sysmon/sample.hpp"

namespace orivane::sysmon {

inline constexpr std::size_t listed_processes = 5;
inline constexpr std::chrono::milliseconds shortest_interval{500};
inline constexpr std::chrono::milliseconds longest_interval{10000};

// The hottest thermal zone in °C strictly between 1 and 130 (274.15 K .. 403.15 K); none when no zone is.
std::optional<double> cpu_temperature(const std::vector<double>& zones_kelvin);
// The 3D engines' loads summed and clamped to 0..100; none for an empty list.
std::optional<double> engine_load_sum(const std::vector<double>& loads);
// Base clock × performance / 100, the base clock alone without a performance figure, 0 without a base clock.
double cpu_mhz(std::optional<std::uint32_t> base_mhz, std::optional<double> performance);
// A percentage clamped to 0..100; a non-finite one is none.
std::optional<double> percent(std::optional<double> value);
// Total minus available, 0 when available exceeds total.
std::uint64_t memory_used(const platform::MemoryStatus& memory);
// The five largest working sets, equal ones by pid ascending; pid 0 (the idle process) is left out.
std::vector<ProcessEntry> largest_processes(const std::vector<platform::ProcessMemory>& processes);
// The pause between passes: the stored interval bounded where it is read, then kept within 0.5 s .. 10 s.
std::chrono::milliseconds sampling_interval(const config::Settings& settings);

}  // namespace orivane::sysmon
