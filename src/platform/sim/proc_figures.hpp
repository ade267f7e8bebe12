#pragma once
// Readers of the Linux kernel's text files that stand in for the Windows load figures. Each takes the file's
// bytes and gives none for text it does not understand, so a missing or odd file only blanks its own figure.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace orivane::platform::sim {

// The processor's time counters from the first "cpu " line of /proc/stat, in clock ticks.
struct CpuTimes {
  std::uint64_t busy = 0;
  std::uint64_t idle = 0;  // idle and waiting for input/output
};
std::optional<CpuTimes> parse_cpu_times(std::string_view proc_stat);
// The load in percent between two readings; none when no time passed or the counters went back.
std::optional<double> load_between(const CpuTimes& before, const CpuTimes& after);

// The first processor's "model name" (trimmed) and its "cpu MHz" from /proc/cpuinfo.
struct CpuInfo {
  std::string name;
  std::optional<std::uint32_t> mhz;
};
CpuInfo parse_cpu_info(std::string_view proc_cpuinfo);

// "MemTotal" and "MemAvailable" of /proc/meminfo, in bytes; none unless both are there.
struct MemInfo {
  std::uint64_t total = 0;
  std::uint64_t available = 0;
};
std::optional<MemInfo> parse_mem_info(std::string_view proc_meminfo);

// One unsigned decimal number with optional blanks around it (a /sys value such as "45000\n").
std::optional<std::uint64_t> parse_number(std::string_view text);
// The resident pages: the second number of /proc/<pid>/statm.
std::optional<std::uint64_t> parse_resident_pages(std::string_view statm);

}  // namespace orivane::platform::sim
