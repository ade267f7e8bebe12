#pragma once
// SystemLoad: the machine's live load for the system monitor: the processor's identity, load, performance
// and thermal zones, the graphics device, the 3D engines, physical memory and the processes' working sets.
// Opening a probe is the costly part (a counter query, a graphics library), so it is done once, by the first
// pass that samples; every figure may be missing and then says so, none stops the others.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/result.hpp"

namespace orivane::platform {

struct ProcessorIdentity {
  std::string name;                       // trimmed; empty when unknown
  std::optional<std::uint32_t> base_mhz;  // the nominal clock
};

struct MemoryStatus {
  std::uint64_t total = 0;      // bytes of physical memory
  std::uint64_t available = 0;  // bytes free for new work without swapping
};

struct ProcessMemory {
  std::string name;  // the executable's file name
  std::uint32_t pid = 0;
  std::uint64_t working_set = 0;  // bytes
};

struct ProcessScan {
  std::vector<ProcessMemory> processes;  // in the system's order, pid 0 included when the system lists it
  std::uint32_t skipped = 0;             // processes whose memory could not be read
};

struct GraphicsMemory {
  std::uint64_t total = 0;
  std::uint64_t used = 0;
};

// A graphics device whose vendor library answered; each query may fail on its own.
class GraphicsDevice {
 public:
  virtual ~GraphicsDevice() = default;
  virtual const std::string& name() const = 0;
  virtual std::optional<double> temperature_celsius() = 0;
  virtual std::optional<double> clock_mhz() = 0;
  virtual std::optional<double> load_percent() = 0;
  virtual std::optional<GraphicsMemory> memory() = 0;
};

class LoadProbe {
 public:
  virtual ~LoadProbe() = default;

  virtual const ProcessorIdentity& processor() const = 0;
  // False when the counters could not be opened at all: processor load, performance and zones are then none.
  virtual bool has_counters() const = 0;
  // Takes the counters' next reading; load and performance compare it with the reading before.
  virtual void collect() = 0;
  virtual std::optional<double> processor_load() = 0;         // percent
  virtual std::optional<double> processor_performance() = 0;  // percent of the base clock
  virtual std::vector<double> thermal_zones_kelvin() = 0;     // every zone that answered
  // The loads of the 3D engines in percent; none when there is no such counter, which is always the case
  // while a graphics device answers.
  virtual std::optional<std::vector<double>> engine_loads_3d() = 0;
  // None when no vendor library is usable.
  virtual GraphicsDevice* graphics() = 0;

  virtual core::Result<MemoryStatus> memory() = 0;
  // Fails when the process list itself cannot be read.
  virtual core::Result<ProcessScan> processes() = 0;
};

class SystemLoad {
 public:
  virtual ~SystemLoad() = default;
  // The set-up: never fails as a whole; what cannot be opened is simply absent from the probe.
  virtual std::unique_ptr<LoadProbe> open() = 0;
};

}  // namespace orivane::platform
