#pragma once
// One pass of the system monitor over a data source: the set-up on the first pass only (so a program
// without a status card never opens a counter query or loads a graphics library), then the figures, and
// the process scan at most every 2 s, since it opens every process.

#include <memory>
#include <optional>

#include "core/clock.hpp"
#include "platform/system_load.hpp"
#include "sysmon/sample.hpp"

namespace orivane::sysmon {

enum class TaskList { hidden, shown };

class Sampler {
 public:
  explicit Sampler(platform::SystemLoad& load) : m_load(load) {}

  SysmonSample sample(TaskList tasks, core::SteadyTime now);
  bool set_up() const { return m_probe != nullptr; }

 private:
  struct Scan {
    std::optional<std::vector<ProcessEntry>> processes;  // none when the list could not be read
    std::uint32_t skipped = 0;
    core::SteadyTime at;
  };
  void fill_counters(SysmonSample& sample);
  void fill_graphics(SysmonSample& sample);
  void fill_processes(SysmonSample& sample, TaskList tasks, core::SteadyTime now);

  platform::SystemLoad& m_load;
  std::unique_ptr<platform::LoadProbe> m_probe;
  std::optional<Scan> m_scan;
};

}  // namespace orivane::sysmon
