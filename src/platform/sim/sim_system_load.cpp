/*
 * Measures the machine's load from the host's proc and sys folders, and takes graphics figures
 * from the world. Opening the system load creates a probe, which finds the processor's identity,
 * its clock files and its thermal zones once and takes a first reading of the processor times.
 * Each collect() then compares a new reading with the last good one, and processor_load() returns
 * that result until the next pass. The other figures are read when asked for. A figure that cannot
 * be read is mostly given as absent, while the memory status and the process scan return errors.
 */
#include "platform/sim/sim_system_load.hpp"

#include <dirent.h>
#include <unistd.h>

#include <cerrno>
#include <climits>

#include "core/text.hpp"
#include "platform/sim/host_error.hpp"
#include "platform/sim/host_io.hpp"
#include "platform/sim/proc_figures.hpp"
#include "platform/types.hpp"

namespace orivane::platform::sim {
namespace {

// Drops the reason for a failure, for callers that treat an unreadable file as a missing figure.
// Where the error matters, read_host_file() is called directly.
std::optional<std::string> read_text(const std::string& path) {
  auto bytes = read_host_file(path);
  if (!bytes) return std::nullopt;
  return std::move(*bytes);
}

std::optional<std::uint64_t> read_number(const std::string& path) {
  const auto text = read_text(path);
  return text ? parse_number(*text) : std::nullopt;
}

// The names in a folder that start with `prefix`, in the order the folder lists them.
std::vector<std::string> names_in(const std::string& folder, std::string_view prefix) {
  std::vector<std::string> names;
  DIR* dir = ::opendir(folder.c_str());
  if (dir == nullptr) return names;
  while (const dirent* entry = ::readdir(dir)) {
    const std::string_view name = entry->d_name;
    // The two dot entries have to be excluded by name because an empty prefix would let them
    // through.
    if (name.starts_with(prefix) && name != "." && name != "..") names.emplace_back(name);
  }
  ::closedir(dir);
  return names;
}

// Accepts plain digits only, which tells process folders such as "1234" from names such as "self".
std::optional<std::uint32_t> decimal_u32(std::string_view name) {
  // Ten digits are enough for 4294967295, and even 9999999999 fits in 64 bits, so the sum cannot
  // overflow before the range check below turns 4294967296 away.
  if (name.empty() || name.size() > 10) return std::nullopt;
  std::uint64_t value = 0;
  for (const char c : name) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + static_cast<std::uint64_t>(c - '0');
  }
  if (value > UINT32_MAX) return std::nullopt;
  return static_cast<std::uint32_t>(value);
}

// The simulated graphics device: world "gpu" {name, temperature, clock, load, memory: {total, used},
// failures: ["temperature" | "clock" | "load" | "memory"]}, read afresh at every query.
class SimGraphics final : public GraphicsDevice {
 public:
  // The name is kept from the opening, so name() can return a reference that holds even after the
  // world's entry is gone.
  SimGraphics(std::shared_ptr<World> world, std::string name) : m_world(std::move(world)), m_name(std::move(name)) {}

  const std::string& name() const override { return m_name; }
  std::optional<double> temperature_celsius() override { return figure(&GpuEntry::temperature, "temperature"); }
  std::optional<double> clock_mhz() override { return figure(&GpuEntry::clock, "clock"); }
  std::optional<double> load_percent() override { return figure(&GpuEntry::load, "load"); }
  std::optional<GraphicsMemory> memory() override {
    const auto entries = m_world->entries();
    const auto* gpu = answering(*entries, "memory");
    if (gpu == nullptr || !gpu->memory) return std::nullopt;
    return GraphicsMemory{gpu->memory->total, gpu->memory->used};
  }

 private:
  // The device's entry when it is still there and the query is not made to fail.
  static const GpuEntry* answering(const WorldEntries& entries, std::string_view query) {
    // The pointer leads into `entries`, so callers must hold on to the entries while they use it.
    return entries.gpu && !entries.gpu->fails(query) ? &*entries.gpu : nullptr;
  }

  // Takes the wanted field as a member pointer, so the three plain figures share one check. A
  // field absent from the world's entry comes back absent, just like a failed query.
  std::optional<double> figure(std::optional<double> GpuEntry::*member, std::string_view query) {
    const auto entries = m_world->entries();
    const auto* gpu = answering(*entries, query);
    return gpu != nullptr ? (*gpu).*member : std::nullopt;
  }

  std::shared_ptr<World> m_world;
  std::string m_name;
};

class SimLoadProbe final : public LoadProbe {
 public:
  // What exists is settled here once: a core, thermal zone or graphics device that appears later
  // is not noticed by this probe.
  SimLoadProbe(std::shared_ptr<World> world, LoadRoots roots) : m_world(std::move(world)), m_roots(std::move(roots)) {
    const auto info = read_text(m_roots.proc + "/cpuinfo");
    const CpuInfo cpu = info ? parse_cpu_info(*info) : CpuInfo{};
    m_processor.name = std::string(core::trim(cpu.name));
    // cpufreq's base frequency is the nominal clock; /proc/cpuinfo's figure is the clock at this moment.
    const std::string cpus = m_roots.sys + "/devices/system/cpu";
    // Below 1000 kHz the division would give 0 MHz, and the base clock is a divisor later on. A
    // file reading 2400000 gives 2400 MHz.
    if (const auto base_khz = read_number(cpus + "/cpu0/cpufreq/base_frequency"); base_khz && *base_khz >= 1000) {
      m_processor.base_mhz = static_cast<std::uint32_t>(std::min<std::uint64_t>(*base_khz / 1000, UINT32_MAX));
    } else {
      m_processor.base_mhz = cpu.mhz;
    }
    // The folder also has entries such as "cpufreq" and "cpuidle"; what follows "cpu" must be a
    // number, so "cpu0" passes and "cpufreq" does not.
    for (const auto& name : names_in(cpus, "cpu")) {
      const std::string current = cpus + "/" + name + "/cpufreq/scaling_cur_freq";
      if (decimal_u32(name.substr(3)) && ::access(current.c_str(), R_OK) == 0) m_clock_files.push_back(current);
    }
    const std::string zones = m_roots.sys + "/class/thermal";
    for (const auto& name : names_in(zones, "thermal_zone")) m_zone_files.push_back(zones + "/" + name + "/temp");
    // A probe may be opened without a world; it then has no graphics device and reports no engine
    // loads.
    if (m_world) {
      const auto entries = m_world->entries();
      if (entries->gpu) m_graphics = std::make_unique<SimGraphics>(m_world, entries->gpu->name);
    }
    m_times = read_times();  // the first reading, so the first pass already has a load
  }

  const ProcessorIdentity& processor() const override { return m_processor; }
  bool has_counters() const override { return true; }

  void collect() override {
    const auto now = read_times();
    // The load needs two readings. If this one fails, the load becomes absent but the old times
    // stay, so the next good pass covers the whole stretch since then.
    m_load = m_times && now ? load_between(*m_times, *now) : std::nullopt;
    if (now) m_times = now;
  }

  std::optional<double> processor_load() override { return m_load; }

  // The mean clock of the readable cores as a percentage of the base clock. Cores at 3000000 and
  // 1800000 kHz average 2400 MHz, which over a base of 2000 MHz gives 120, so results above 100
  // are normal.
  std::optional<double> processor_performance() override {
    if (!m_processor.base_mhz || m_clock_files.empty()) return std::nullopt;
    double sum_khz = 0;
    std::size_t counted = 0;
    for (const auto& file : m_clock_files) {
      // A core whose file cannot be read now is left out of both sum and count, so it does not
      // pull the mean down.
      if (const auto khz = read_number(file)) {
        sum_khz += static_cast<double>(*khz);
        ++counted;
      }
    }
    if (counted == 0) return std::nullopt;
    return sum_khz / static_cast<double>(counted) / 1000.0 / *m_processor.base_mhz * 100.0;
  }

  // Unreadable zones are left out, so a position in the result does not identify a zone.
  std::vector<double> thermal_zones_kelvin() override {
    std::vector<double> kelvin;
    for (const auto& file : m_zone_files) {
      // Zones report milli-degrees Celsius; a negative reading is written with a sign.
      const auto text = read_text(file);
      if (!text) continue;
      const auto trimmed = core::trim(*text);
      const bool negative = trimmed.starts_with('-');
      // The sign is taken off before parsing and put back afterwards: "45000" becomes 45 and then
      // 318.15 K, "-5000" becomes -5 and then 268.15 K.
      const auto millis = parse_number(negative ? trimmed.substr(1) : trimmed);
      if (!millis) continue;
      const double celsius = static_cast<double>(*millis) / 1000.0;
      kelvin.push_back((negative ? -celsius : celsius) + 273.15);
    }
    return kelvin;
  }

  std::optional<std::vector<double>> engine_loads_3d() override {
    // Engine loads are offered only when the probe opened without a graphics device, which
    // otherwise gives the load itself.
    if (!m_world || m_graphics) return std::nullopt;
    return m_world->entries()->gpu_engines;
  }

  // The probe keeps ownership, so the pointer is good only as long as the probe lives; it is null
  // when there is no device.
  GraphicsDevice* graphics() override { return m_graphics.get(); }

  core::Result<MemoryStatus> memory() override {
    const auto text = read_host_file(m_roots.proc + "/meminfo");
    if (!text) return text.error();
    const auto info = parse_mem_info(*text);
    // A readable file without the two needed figures is a data error, distinct from the host error
    // for a file that cannot be read.
    if (!info) return make_error(error_code::invalid_data, "meminfo has no MemTotal and MemAvailable");
    return MemoryStatus{info->total, info->available};
  }

  // Walks the numbered folders under proc and lists the processes with both a resident size and a
  // name. Others may be counted as skipped, so one unreadable process does not fail the scan; only
  // a proc folder that cannot be opened does.
  core::Result<ProcessScan> processes() override {
    DIR* dir = ::opendir(m_roots.proc.c_str());
    if (dir == nullptr) return last_host_error();
    ProcessScan scan;
    while (const dirent* entry = ::readdir(dir)) {
      const auto pid = decimal_u32(entry->d_name);
      if (!pid) continue;
      const std::string folder = m_roots.proc + "/" + entry->d_name;
      const auto statm = read_host_file(folder + "/statm");
      if (!statm) {
        // A process that ended while the scan ran is not one whose memory was unreadable.
        if (statm.error().code != error_code::file_not_found) ++scan.skipped;
        continue;
      }
      const auto pages = parse_resident_pages(*statm);
      auto name = process_name(folder);
      if (!pages || !name) {
        ++scan.skipped;
        continue;
      }
      // The kernel gives the resident size in pages: 2560 pages of 4096 bytes make 10485760 bytes.
      scan.processes.push_back({std::move(*name), *pid, *pages * m_page_size});
    }
    ::closedir(dir);
    return scan;
  }

 private:
  std::optional<CpuTimes> read_times() const {
    const auto text = read_text(m_roots.proc + "/stat");
    return text ? parse_cpu_times(*text) : std::nullopt;
  }

  // The executable's file name, else the kernel's command name (kernel threads, other users' processes).
  static std::optional<std::string> process_name(const std::string& folder) {
    char target[PATH_MAX];
    const ssize_t length = ::readlink((folder + "/exe").c_str(), target, sizeof target);
    // readlink() writes no terminating zero and cuts a long target short without an error. A
    // result that fills the buffer may be cut, so it is not used and the command name serves
    // instead.
    if (length > 0 && static_cast<std::size_t>(length) < sizeof target) {
      std::string_view path(target, static_cast<std::size_t>(length));
      // The kernel adds these ten characters once the running executable has been removed or
      // replaced; "/usr/bin/app (deleted)" still gives "app".
      if (path.ends_with(" (deleted)")) path.remove_suffix(10);
      const auto slash = path.rfind('/');
      const auto name = slash == std::string_view::npos ? path : path.substr(slash + 1);
      if (!name.empty()) return std::string(name);
    }
    const auto comm = read_text(folder + "/comm");
    if (!comm) return std::nullopt;
    // The kernel ends the command name with a line break, which must not become part of the name.
    const auto name = core::trim(*comm);
    if (name.empty()) return std::nullopt;
    return std::string(name);
  }

  std::shared_ptr<World> m_world;
  LoadRoots m_roots;
  ProcessorIdentity m_processor;
  std::vector<std::string> m_clock_files;
  std::vector<std::string> m_zone_files;
  std::unique_ptr<SimGraphics> m_graphics;
  // The last good reading, from which the next collect() measures.
  std::optional<CpuTimes> m_times;
  std::optional<double> m_load;
  std::uint64_t m_page_size = static_cast<std::uint64_t>(::sysconf(_SC_PAGESIZE));
};

class SimSystemLoad final : public SystemLoad {
 public:
  SimSystemLoad(std::shared_ptr<World> world, LoadRoots roots) : m_world(std::move(world)), m_roots(std::move(roots)) {}
  // The world handle and the roots are copied, so this can be called repeatedly, and each probe
  // keeps its own readings.
  std::unique_ptr<LoadProbe> open() override { return std::make_unique<SimLoadProbe>(m_world, m_roots); }

 private:
  std::shared_ptr<World> m_world;
  LoadRoots m_roots;
};

}  // namespace

std::unique_ptr<SystemLoad> make_sim_system_load(std::shared_ptr<World> world, LoadRoots roots) {
  return std::make_unique<SimSystemLoad>(std::move(world), std::move(roots));
}

}  // namespace orivane::platform::sim
