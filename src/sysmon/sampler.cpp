/*
 * Builds a sample from a probe that is opened on the first pass and kept for later ones. Counters
 * and graphics both write the GPU load, and the order of the two calls keeps the device's own
 * figure when there is a device. The task list is the one set of figures carried from pass to
 * pass, in `m_scan`.
 */
#include "sysmon/sampler.hpp"

#include "sysmon/figures.hpp"

namespace orivane::sysmon {
namespace {

constexpr std::chrono::seconds scan_spacing{2};

}  // namespace

SysmonSample Sampler::sample(TaskList tasks, core::SteadyTime now) {
  if (!m_probe) m_probe = m_load.open();
  SysmonSample sample;
  sample.cpu_name = m_probe->processor().name;
  fill_counters(sample);
  fill_graphics(sample);
  if (const auto memory = m_probe->memory()) {
    sample.mem_total = memory->total;
    sample.mem_used = memory_used(*memory);
  }
  fill_processes(sample, tasks, now);
  return sample;
}

void Sampler::fill_counters(SysmonSample& sample) {
  if (!m_probe->has_counters()) return;
  m_probe->collect();
  sample.cpu_usage = percent(m_probe->processor_load());
  sample.cpu_mhz = cpu_mhz(m_probe->processor().base_mhz, m_probe->processor_performance());
  sample.cpu_temp = cpu_temperature(m_probe->thermal_zones_kelvin());
  // With a device, fill_graphics sets the load itself, so the 3D engine sum serves only when there
  // is none.
  if (m_probe->graphics() != nullptr) return;
  if (const auto engines = m_probe->engine_loads_3d()) sample.gpu_usage = engine_load_sum(*engines);
}

void Sampler::fill_graphics(SysmonSample& sample) {
  auto* device = m_probe->graphics();
  if (device == nullptr) return;
  sample.gpu_name = device->name();
  sample.gpu_temp = device->temperature_celsius();
  sample.gpu_mhz = device->clock_mhz();
  sample.gpu_usage = device->load_percent();
  if (const auto memory = device->memory()) {
    sample.vram_total = memory->total;
    sample.vram_used = memory->used;
  }
}

void Sampler::fill_processes(SysmonSample& sample, TaskList tasks, core::SteadyTime now) {
  if (tasks == TaskList::hidden) {
    // Forgetting the scan makes the next pass that shows the list scan at once.
    m_scan.reset();
    return;
  }
  // With passes 1 s apart, a scan at 0 s also serves 1 s, and 2 s scans again. A failed read is
  // kept just as long.
  if (!m_scan || now - m_scan->at >= scan_spacing) {
    Scan scan{std::nullopt, 0, now};
    if (auto listed = m_probe->processes()) {
      scan.processes = largest_processes(listed->processes);
      scan.skipped = listed->skipped;
    }
    m_scan = std::move(scan);
  }
  sample.processes = m_scan->processes;
  sample.processes_skipped = m_scan->skipped;
}

}  // namespace orivane::sysmon
