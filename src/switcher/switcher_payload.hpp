#pragma once
// What the switcher page is told when it is shown, and the slot that keeps it while it is on screen, so a page
// that starts late asks for it (get_switcher_state) instead of missing it.

#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <type_traits>

#include "core/json/json.hpp"

namespace orivane::switcher {

struct SwitcherPayload {
  std::uint64_t seq = 0;  // 1 for the first switcher shown by the process
  std::string monitor;
  std::string material;                 // "liquid", "frost" or "solid"
  std::optional<std::string> backdrop;  // the PNG behind the panel
  bool reverse = false;                 // Shift was held: the selection starts from the end
  bool sticky = false;                  // releasing Alt does not commit
  std::int32_t moves = 0;               // selection steps made before the switcher was shown
};

const core::json::Record<SwitcherPayload>& json_record(std::type_identity<SwitcherPayload>);

boost::json::value payload_value(const SwitcherPayload& payload);

// The payload of the switcher on screen and the switcher's own sequence. The lock is held only to read, replace
// or take the payload.
class SwitcherSlot {
 public:
  std::optional<SwitcherPayload> copy() const;
  void replace(SwitcherPayload payload);
  std::optional<SwitcherPayload> take();
  std::uint64_t next_sequence() { return ++m_sequence; }

 private:
  mutable std::mutex m_lock;
  std::optional<SwitcherPayload> m_payload;
  std::atomic<std::uint64_t> m_sequence{0};
};

// The process's slot.
SwitcherSlot& switcher_slot();

}  // namespace orivane::switcher
