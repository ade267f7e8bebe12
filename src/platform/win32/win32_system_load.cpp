// The system monitor's figures on Windows: the processor from the registry, load, performance, thermal
// zones and 3D engines from performance counters, the graphics device from its vendor library, memory from
// the memory status and the processes from a process snapshot.
// <windows.h> comes first: the other system headers build on it.
// clang-format off
#include <windows.h>
#include <psapi.h>
#include <tlhelp32.h>
// clang-format on

#include <cwchar>

#include "core/text.hpp"
#include "platform/types.hpp"
#include "platform/win32/handle.hpp"
#include "platform/win32/nvml_device.hpp"
#include "platform/win32/pdh_counters.hpp"
#include "platform/win32/services.hpp"
#include "platform/win32/wide.hpp"

namespace orivane::platform::win32 {
namespace {

constexpr std::string_view processor_key = "HARDWARE\\DESCRIPTION\\System\\CentralProcessor\\0";

ProcessorIdentity read_processor(Registry& registry) {
  ProcessorIdentity identity;
  if (auto name = registry.read(RegistryRoot::local_machine, processor_key, "ProcessorNameString");
      name && name->type != RegistryType::dword) {
    identity.name = std::string(core::trim(name->text));
  }
  if (auto mhz = registry.read(RegistryRoot::local_machine, processor_key, "~MHz");
      mhz && mhz->type == RegistryType::dword) {
    identity.base_mhz = mhz->number;
  }
  return identity;
}

// The executable name up to its first zero, when it is valid UTF-16.
std::optional<std::string> exe_name(const PROCESSENTRY32W& entry) {
  const std::size_t length = ::wcsnlen(entry.szExeFile, MAX_PATH);
  return core::utf16_to_utf8_strict(std::u16string_view(reinterpret_cast<const char16_t*>(entry.szExeFile), length));
}

std::optional<std::uint64_t> working_set(DWORD pid) {
  Handle process(::OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, pid));
  if (!process) return std::nullopt;
  PROCESS_MEMORY_COUNTERS counters{};
  counters.cb = sizeof counters;
  if (!::GetProcessMemoryInfo(process.get(), &counters, sizeof counters)) return std::nullopt;
  return counters.WorkingSetSize;
}

class Win32LoadProbe final : public LoadProbe {
 public:
  explicit Win32LoadProbe(Registry& registry)
      : m_processor(read_processor(registry)), m_graphics(open_nvml_device()), m_query(CounterQuery::open()) {
    if (!m_query) return;
    m_load = m_query->add(L"\\Processor Information(_Total)\\% Processor Utility");
    if (!m_load) m_load = m_query->add(L"\\Processor(_Total)\\% Processor Time");
    m_performance = m_query->add(L"\\Processor Information(_Total)\\% Processor Performance");
    m_zones = m_query->add(L"\\Thermal Zone Information(*)\\Temperature");
    if (!m_graphics) m_engines = m_query->add(L"\\GPU Engine(*engtype_3D)\\Utilization Percentage");
    m_query->collect();  // rate counters need a first reading to compare with
  }

  const ProcessorIdentity& processor() const override { return m_processor; }
  bool has_counters() const override { return m_query.has_value(); }
  void collect() override {
    if (m_query) m_query->collect();
  }
  std::optional<double> processor_load() override { return m_load ? pdh_counter_value(*m_load) : std::nullopt; }
  std::optional<double> processor_performance() override {
    return m_performance ? pdh_counter_value(*m_performance) : std::nullopt;
  }
  std::vector<double> thermal_zones_kelvin() override {
    return m_zones ? pdh_counter_array(*m_zones) : std::vector<double>{};
  }
  std::optional<std::vector<double>> engine_loads_3d() override {
    if (!m_engines) return std::nullopt;
    return pdh_counter_array(*m_engines);
  }
  GraphicsDevice* graphics() override { return m_graphics.get(); }

  core::Result<MemoryStatus> memory() override {
    MEMORYSTATUSEX status{};
    status.dwLength = sizeof status;
    if (!::GlobalMemoryStatusEx(&status)) return last_error("the memory status");
    return MemoryStatus{status.ullTotalPhys, status.ullAvailPhys};
  }

  core::Result<ProcessScan> processes() override {
    Handle snapshot(::CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0));
    if (!snapshot) return last_error("the process snapshot");
    PROCESSENTRY32W entry{};
    entry.dwSize = sizeof entry;
    if (!::Process32FirstW(snapshot.get(), &entry)) return last_error("the process snapshot's first entry");
    ProcessScan scan;
    do {
      if (entry.th32ProcessID == 0) continue;
      auto name = exe_name(entry);
      const auto memory = name ? working_set(entry.th32ProcessID) : std::nullopt;
      if (!memory) {
        ++scan.skipped;
        continue;
      }
      scan.processes.push_back({std::move(*name), static_cast<std::uint32_t>(entry.th32ProcessID), *memory});
    } while (::Process32NextW(snapshot.get(), &entry));
    return scan;
  }

 private:
  ProcessorIdentity m_processor;
  std::unique_ptr<GraphicsDevice> m_graphics;
  std::optional<CounterQuery> m_query;
  std::optional<PDH_HCOUNTER> m_load;
  std::optional<PDH_HCOUNTER> m_performance;
  std::optional<PDH_HCOUNTER> m_zones;
  std::optional<PDH_HCOUNTER> m_engines;
};

class Win32SystemLoad final : public SystemLoad {
 public:
  explicit Win32SystemLoad(Registry& registry) : m_registry(registry) {}
  std::unique_ptr<LoadProbe> open() override { return std::make_unique<Win32LoadProbe>(m_registry); }

 private:
  Registry& m_registry;
};

}  // namespace

std::unique_ptr<SystemLoad> make_win32_system_load(Registry& registry) {
  return std::make_unique<Win32SystemLoad>(registry);
}

}  // namespace orivane::platform::win32
