#pragma once
// The configurations the crash test's saver writes one after the other: state n is fully determined by n,
// so the test can tell whether config.json holds exactly one of them.

#include <string>

#include "config/records.hpp"

namespace orivane::config::testing {

inline Config crash_state(int n) {
  Config config = default_config();
  config.system_desktop = "state-" + std::to_string(n);
  for (int f = 0; f < 1 + n % 5; ++f) {
    Fence fence = default_fence();
    fence.id = "fence-" + std::to_string(n) + "-" + std::to_string(f);
    fence.x = n + f * 0.5;
    for (int item = 0; item < 200; ++item)
      fence.items.push_back("c:\\users\\user\\desktop\\item " + std::to_string(item));
    config.fences.push_back(fence);
  }
  return config;
}

// The n that crash_state wrote into a configuration, or -1.
inline int crash_state_number(const Config& config) {
  constexpr std::string_view prefix = "state-";
  if (!config.system_desktop.starts_with(prefix)) return -1;
  return std::stoi(config.system_desktop.substr(prefix.size()));
}

}  // namespace orivane::config::testing
