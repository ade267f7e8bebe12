/*
 * Each result is routed by its key: without a bar it belongs to a desktop item, with one to a pin
 * or a search hit.
 */
#include "icons/icon_results.hpp"

#include <algorithm>

#include "core/text.hpp"

namespace orivane::icons {

IconUpdate apply_icon_results(config::Config& config, scanner::ItemMap& items, const IconResults& results) {
  IconUpdate update;
  for (const auto& [key, path] : results) {
    const auto bar = key.find('|');
    if (bar == std::string::npos) {
      if (const auto item = items.find(key); item != items.end()) {
        item->second.icon = path;
        update.event[key] = path;
      }
      continue;
    }
    // "p1|c:\a.exe" has its bar at 2, giving id "p1" and target "c:\a.exe"; any later bar stays in
    // the target.
    const std::string_view id = std::string_view(key).substr(0, bar);
    const std::string_view target = std::string_view(key).substr(bar + 1);
    auto& pins = config.pins;
    const auto pin = std::find_if(pins.begin(), pins.end(), [&](const config::Pin& p) {
      return p.id == id && core::to_lower(p.target) == target;
    });
    // When the id belongs to a pin but the target has changed, neither branch runs, so a late icon
    // for the old target is dropped.
    if (pin != pins.end()) {
      pin->icon = path;
      update.event[pin->id] = path;
      update.pins_changed = true;
    } else if (std::none_of(pins.begin(), pins.end(), [&](const config::Pin& p) { return p.id == id; })) {
      update.event[key] = path;  // not a pin: a search hit's icon
    }
  }
  return update;
}

}  // namespace orivane::icons
