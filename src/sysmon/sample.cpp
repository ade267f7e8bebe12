/*
 * Describes how a load sample is written as JSON. Each record pairs a key with the member it comes
 * from, and sample_payload hands the whole sample to the shared writer. The two json_record
 * overloads differ only in their std::type_identity tag, so the type asked for selects the record.
 */
#include "sysmon/sample.hpp"

#include "core/json/json.hpp"

namespace orivane::sysmon {

const core::json::Record<ProcessEntry>& json_record(std::type_identity<ProcessEntry>) {
  // A static local, built once on the first call even when threads race for it, so the returned
  // reference stays valid until the program ends.
  static const core::json::Record<ProcessEntry> record{
      "ProcessEntry", {{"name", &ProcessEntry::name}, {"pid", &ProcessEntry::pid}, {"memory", &ProcessEntry::memory}}};
  return record;
}

const core::json::Record<SysmonSample>& json_record(std::type_identity<SysmonSample>) {
  // The keys are spelled apart from the members, so renaming a member leaves the payload as it is,
  // while changing a key changes what its readers must look for. A new member stays out of the
  // payload until it is listed here.
  static const core::json::Record<SysmonSample> record{"SysmonSample",
                                                       {{"cpuName", &SysmonSample::cpu_name},
                                                        {"cpuUsage", &SysmonSample::cpu_usage},
                                                        {"cpuMhz", &SysmonSample::cpu_mhz},
                                                        {"cpuTemp", &SysmonSample::cpu_temp},
                                                        {"memUsed", &SysmonSample::mem_used},
                                                        {"memTotal", &SysmonSample::mem_total},
                                                        {"gpuName", &SysmonSample::gpu_name},
                                                        {"gpuUsage", &SysmonSample::gpu_usage},
                                                        {"gpuMhz", &SysmonSample::gpu_mhz},
                                                        {"gpuTemp", &SysmonSample::gpu_temp},
                                                        {"vramUsed", &SysmonSample::vram_used},
                                                        {"vramTotal", &SysmonSample::vram_total},
                                                        {"processes", &SysmonSample::processes},
                                                        {"processesSkipped", &SysmonSample::processes_skipped}}};
  return record;
}

boost::json::value sample_payload(const SysmonSample& sample) {
  // Through the record's own writer, so key order and null for non-finite numbers hold in one place.
  return core::json::write_value(sample);
}

}  // namespace orivane::sysmon
