#pragma once
// The graphics device through the vendor's management library (nvml.dll), when it is installed: device 0,
// its name, temperature, graphics clock, load and memory. The library is never unloaded once usable.

#include <memory>

#include "platform/system_load.hpp"

namespace orivane::platform::win32 {

// None when the library is absent or any step of its set-up fails.
std::unique_ptr<GraphicsDevice> open_nvml_device();

}  // namespace orivane::platform::win32
