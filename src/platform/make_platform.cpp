#include "platform/platform.hpp"

#ifdef __linux__
#include "platform/sim/sim_platform.hpp"
#elif defined(_WIN32)
#include "platform/win32/win32_platform.hpp"
#endif

namespace orivane::platform {

core::Result<std::unique_ptr<Platform>> make_platform(const PlatformOptions& options) {
#ifdef __linux__
  return sim::make_sim_platform(options);
#elif defined(_WIN32)
  return win32::make_win32_platform(options);
#else
#error "no platform implementation for this system"
#endif
}

}  // namespace orivane::platform
