#include "platform/sim/entries/pointer_entry.hpp"

namespace orivane::platform::sim {

const core::json::Record<PointerEntry>& json_record(std::type_identity<PointerEntry>) {
  static const core::json::Record<PointerEntry> record{
      "PointerEntry", {{"position", &PointerEntry::position}, {"buttons", &PointerEntry::buttons}}};
  return record;
}

}  // namespace orivane::platform::sim
