#pragma once
// The system monitor's sample, the payload of the "sysmon" event: what the status card shows of one pass.

#include <boost/json/value.hpp>
#include <cstdint>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include "core/json/record.hpp"

namespace orivane::sysmon {

struct ProcessEntry {
  std::string name;
  std::uint32_t pid = 0;
  std::uint64_t memory = 0;  // working set, bytes
};

// Absent figures are null; cpuMhz, memUsed, memTotal, cpuName and gpuName are 0 or "" instead.
struct SysmonSample {
  std::string cpu_name;
  std::optional<double> cpu_usage;
  double cpu_mhz = 0;
  std::optional<double> cpu_temp;
  std::uint64_t mem_used = 0;
  std::uint64_t mem_total = 0;
  std::string gpu_name;
  std::optional<double> gpu_usage;
  std::optional<double> gpu_mhz;
  std::optional<double> gpu_temp;
  std::optional<std::uint64_t> vram_used;
  std::optional<std::uint64_t> vram_total;
  std::optional<std::vector<ProcessEntry>> processes;  // null while the task list is off or unreadable
  std::uint32_t processes_skipped = 0;
};

const core::json::Record<ProcessEntry>& json_record(std::type_identity<ProcessEntry>);
const core::json::Record<SysmonSample>& json_record(std::type_identity<SysmonSample>);

// The event's payload: keys in record order, non-finite numbers as null.
boost::json::value sample_payload(const SysmonSample& sample);

}  // namespace orivane::sysmon
