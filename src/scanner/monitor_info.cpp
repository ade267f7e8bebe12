#include "scanner/monitor_info.hpp"

#include <algorithm>

namespace orivane::scanner {

const MonitorInfo* primary_monitor(const std::vector<MonitorInfo>& monitors) {
  if (monitors.empty()) return nullptr;
  const auto found = std::find_if(monitors.begin(), monitors.end(), [](const MonitorInfo& m) { return m.primary; });
  return found != monitors.end() ? &*found : &monitors.front();
}

}  // namespace orivane::scanner
