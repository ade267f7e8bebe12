/*
 * Describes a monitor's JSON form and picks monitors from a list. The lookups return pointers into
 * the caller's vector, valid only while that vector is neither changed nor destroyed. A lookup by
 * name falls back to the primary monitor, so null comes back only for an empty list.
 */
#include "scanner/monitor_info.hpp"

#include <algorithm>

namespace orivane::scanner {

const core::json::Record<MonitorInfo>& json_record(std::type_identity<MonitorInfo>) {
  // Built on the first call and shared by later ones; `work` takes its array form from the Rule
  // specialisation in the header.
  static const core::json::Record<MonitorInfo> record{"MonitorInfo",
                                                      {{"name", &MonitorInfo::name},
                                                       {"label", &MonitorInfo::label},
                                                       {"x", &MonitorInfo::x},
                                                       {"y", &MonitorInfo::y},
                                                       {"w", &MonitorInfo::w},
                                                       {"h", &MonitorInfo::h},
                                                       {"scale", &MonitorInfo::scale},
                                                       {"work", &MonitorInfo::work},
                                                       {"primary", &MonitorInfo::primary}}};
  return record;
}

const MonitorInfo* primary_monitor(const std::vector<MonitorInfo>& monitors) {
  // Without this check, front() below would be called on an empty vector, which is undefined.
  if (monitors.empty()) return nullptr;
  const auto found = std::find_if(monitors.begin(), monitors.end(), [](const MonitorInfo& m) { return m.primary; });
  return found != monitors.end() ? &*found : &monitors.front();
}

const MonitorInfo* named_or_primary(const std::vector<MonitorInfo>& monitors, std::optional<std::string_view> name) {
  if (name) {
    // Names match exactly, letter case included.
    const auto named =
        std::find_if(monitors.begin(), monitors.end(), [&](const MonitorInfo& m) { return m.name == *name; });
    if (named != monitors.end()) return &*named;
  }
  return primary_monitor(monitors);
}

}  // namespace orivane::scanner
