/*
 * Maps a monitor to and from JSON; rect_json.hpp brings in the JSON form of its rectangles.
 */
#include "platform/sim/entries/monitor_entry.hpp"

#include "platform/rect_json.hpp"

namespace orivane::platform::sim {

const core::json::Record<MonitorEntry>& json_record(std::type_identity<MonitorEntry>) {
  // Only rect is demanded. A monitor given by rect alone has the whole rectangle as its work area,
  // 96 dpi, and is not primary.
  static const core::json::Record<MonitorEntry> record{"MonitorEntry",
                                                       {{"device", &MonitorEntry::device},
                                                        {"rect", &MonitorEntry::rect, core::json::required},
                                                        {"work", &MonitorEntry::work},
                                                        {"dpi", &MonitorEntry::dpi},
                                                        {"primary", &MonitorEntry::primary}}};
  return record;
}

}  // namespace orivane::platform::sim
