#include "platform/win32/nvml_device.hpp"

#include <cstring>

#include "core/text.hpp"
#include "platform/win32/dynamic_library.hpp"

namespace orivane::platform::win32 {
namespace {

// The few parts of the library's interface that are used: results (0 is success), the device handle and
// two result records, laid out as the library documents them.
using NvmlResult = int;
using NvmlDevice = struct NvmlDeviceOpaque*;
struct NvmlUtilization {
  unsigned int gpu;
  unsigned int memory;
};
struct NvmlMemory {
  unsigned long long total;
  unsigned long long free;
  unsigned long long used;
};
constexpr unsigned int temperature_gpu = 0;
constexpr unsigned int clock_graphics = 0;

using InitFunction = NvmlResult();
using HandleFunction = NvmlResult(unsigned int, NvmlDevice*);
using NameFunction = NvmlResult(NvmlDevice, char*, unsigned int);
using TemperatureFunction = NvmlResult(NvmlDevice, unsigned int, unsigned int*);
using ClockFunction = NvmlResult(NvmlDevice, unsigned int, unsigned int*);
using UtilizationFunction = NvmlResult(NvmlDevice, NvmlUtilization*);
using MemoryFunction = NvmlResult(NvmlDevice, NvmlMemory*);

struct Entries {
  TemperatureFunction* temperature = nullptr;
  ClockFunction* clock = nullptr;
  UtilizationFunction* utilization = nullptr;
  MemoryFunction* memory = nullptr;
};

class NvmlDeviceProbe final : public GraphicsDevice {
 public:
  NvmlDeviceProbe(DynamicLibrary library, NvmlDevice device, std::string name, Entries entries)
      : m_library(std::move(library)), m_device(device), m_name(std::move(name)), m_entries(entries) {}

  const std::string& name() const override { return m_name; }
  std::optional<double> temperature_celsius() override {
    unsigned int value = 0;
    if (m_entries.temperature(m_device, temperature_gpu, &value) != 0) return std::nullopt;
    return value;
  }
  std::optional<double> clock_mhz() override {
    unsigned int value = 0;
    if (m_entries.clock(m_device, clock_graphics, &value) != 0) return std::nullopt;
    return value;
  }
  std::optional<double> load_percent() override {
    NvmlUtilization value{};
    if (m_entries.utilization(m_device, &value) != 0) return std::nullopt;
    return value.gpu;
  }
  std::optional<GraphicsMemory> memory() override {
    NvmlMemory value{};
    if (m_entries.memory(m_device, &value) != 0) return std::nullopt;
    return GraphicsMemory{value.total, value.used};
  }

 private:
  DynamicLibrary m_library;
  NvmlDevice m_device;
  std::string m_name;
  Entries m_entries;
};

core::Result<DynamicLibrary> load_nvml() {
  // The driver puts the library in the system folder; older drivers in their own fixed folder.
  if (auto library = load_dynamic_library("nvml.dll", LibrarySearch::system_folder)) return library;
  return load_dynamic_library("C:\\Program Files\\NVIDIA Corporation\\NVSMI\\nvml.dll", LibrarySearch::full_path);
}

std::string device_name(const char (&buffer)[96]) {
  const void* end = std::memchr(buffer, 0, sizeof buffer);
  if (end == nullptr) return {};
  return core::sanitize_utf8(
      std::string_view(buffer, static_cast<std::size_t>(static_cast<const char*>(end) - buffer)));
}

}  // namespace

std::unique_ptr<GraphicsDevice> open_nvml_device() {
  auto library = load_nvml();
  if (!library) return nullptr;
  auto* init = library_function<InitFunction>(*library, "nvmlInit_v2");
  if (init == nullptr || init() != 0) return nullptr;
  auto* handle = library_function<HandleFunction>(*library, "nvmlDeviceGetHandleByIndex_v2");
  NvmlDevice device = nullptr;
  if (handle == nullptr || handle(0, &device) != 0) return nullptr;
  auto* name = library_function<NameFunction>(*library, "nvmlDeviceGetName");
  if (name == nullptr) return nullptr;
  char buffer[96] = {};
  (void)name(device, buffer, sizeof buffer);
  const Entries entries{library_function<TemperatureFunction>(*library, "nvmlDeviceGetTemperature"),
                        library_function<ClockFunction>(*library, "nvmlDeviceGetClockInfo"),
                        library_function<UtilizationFunction>(*library, "nvmlDeviceGetUtilizationRates"),
                        library_function<MemoryFunction>(*library, "nvmlDeviceGetMemoryInfo")};
  if (!entries.temperature || !entries.clock || !entries.utilization || !entries.memory) return nullptr;
  return std::make_unique<NvmlDeviceProbe>(std::move(*library), device, device_name(buffer), entries);
}

}  // namespace orivane::platform::win32
