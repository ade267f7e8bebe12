#include "platform/sim/entries/thread_entry.hpp"

namespace orivane::platform::sim {

const core::json::Record<ThreadEntry>& json_record(std::type_identity<ThreadEntry>) {
  static const core::json::Record<ThreadEntry> record{
      "ThreadEntry", {{"menu_mode", &ThreadEntry::menu_mode}, {"focus", &ThreadEntry::focus}}};
  return record;
}

}  // namespace orivane::platform::sim
