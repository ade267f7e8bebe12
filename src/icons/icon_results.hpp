#pragma once
// Where a group of icon results goes: a pin key ("pin id|lower-case target") sets that pin's icon when the
// target still matches, a desktop item's id sets the item's icon, and any other key with a "|" (a search
// hit) is passed on untouched. The event carries a pin's result under the pin id.

#include <boost/json/object.hpp>

#include "config/records.hpp"
#include "icons/icon_worker.hpp"
#include "scanner/desktop_item.hpp"

namespace orivane::icons {

struct IconUpdate {
  boost::json::object event;  // key -> cached path, for the "icons" event; empty: nothing to send
  bool pins_changed = false;  // the configuration must be saved
};

// Call with the main lock held.
IconUpdate apply_icon_results(config::Config& config, scanner::ItemMap& items, const IconResults& results);

}  // namespace orivane::icons
