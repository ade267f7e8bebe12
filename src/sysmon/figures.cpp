/*
 * Works out the sample's values from raw readings and keeps nothing between calls. Unusable
 * temperatures and percentages become none, while a missing base clock or an impossible memory
 * reading becomes 0.
 */
#include "sysmon/figures.hpp"

#include <algorithm>
#include <cmath>

#include "config/usage_limits.hpp"

namespace orivane::sysmon {

std::optional<double> cpu_temperature(const std::vector<double>& zones_kelvin) {
  std::optional<double> hottest;
  for (const double kelvin : zones_kelvin) {
    const double celsius = kelvin - 273.15;
    if (!(celsius > 1 && celsius < 130)) continue;  // also drops NaN
    if (!hottest || celsius > *hottest) hottest = celsius;
  }
  return hottest;
}

std::optional<double> engine_load_sum(const std::vector<double>& loads) {
  if (loads.empty()) return std::nullopt;
  double sum = 0;
  for (const double load : loads) sum += load;
  // Loads of 60 and 55 add up to 115 and are reported as 100. One NaN among them makes the whole
  // sum none.
  return percent(sum);
}

double cpu_mhz(std::optional<std::uint32_t> base_mhz, std::optional<double> performance) {
  if (!base_mhz) return 0;
  if (!performance || !std::isfinite(*performance)) return *base_mhz;
  // Not capped at the base clock: 3000 MHz at a performance of 150 gives 4500.
  return *base_mhz * *performance / 100.0;
}

std::optional<double> percent(std::optional<double> value) {
  if (!value || !std::isfinite(*value)) return std::nullopt;
  return std::clamp(*value, 0.0, 100.0);
}

std::uint64_t memory_used(const platform::MemoryStatus& memory) {
  // Both are unsigned, so subtracting a larger available figure would wrap to a huge number.
  return memory.available >= memory.total ? 0 : memory.total - memory.available;
}

std::vector<ProcessEntry> largest_processes(const std::vector<platform::ProcessMemory>& processes) {
  std::vector<const platform::ProcessMemory*> ranked;
  ranked.reserve(processes.size());
  for (const auto& process : processes) {
    if (process.pid != 0) ranked.push_back(&process);
  }
  const auto kept = std::min(listed_processes, ranked.size());
  // Only the kept places are put in order. The pid decides between equal sizes, so the result does
  // not depend on the order of the input.
  std::partial_sort(ranked.begin(), ranked.begin() + static_cast<std::ptrdiff_t>(kept), ranked.end(),
                    [](const platform::ProcessMemory* a, const platform::ProcessMemory* b) {
                      if (a->working_set != b->working_set) return a->working_set > b->working_set;
                      return a->pid < b->pid;
                    });
  std::vector<ProcessEntry> entries;
  entries.reserve(kept);
  for (std::size_t i = 0; i < kept; ++i) entries.push_back({ranked[i]->name, ranked[i]->pid, ranked[i]->working_set});
  return entries;
}

std::chrono::milliseconds sampling_interval(const config::Settings& settings) {
  // Converted first because the clamp needs all three values in one type; 300 ms would become 500
  // ms.
  return std::clamp(std::chrono::duration_cast<std::chrono::milliseconds>(config::effective_sysmon_interval(settings)),
                    shortest_interval, longest_interval);
}

}  // namespace orivane::sysmon
