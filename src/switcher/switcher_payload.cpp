/*
 * Gives the switcher's payload its JSON form and keeps the current one for the threads that share
 * it. Each slot method does its whole work under one lock, so a reader gets either a complete
 * payload or none.
 */
#include "switcher/switcher_payload.hpp"

#include <utility>

namespace orivane::switcher {

const core::json::Record<SwitcherPayload>& json_record(std::type_identity<SwitcherPayload>) {
  // Built on the first call and shared afterwards. The quoted names are what the page reads, so
  // changing one changes the page's contract.
  static const core::json::Record<SwitcherPayload> record{"SwitcherPayload",
                                                          {{"seq", &SwitcherPayload::seq},
                                                           {"monitor", &SwitcherPayload::monitor},
                                                           {"material", &SwitcherPayload::material},
                                                           {"backdrop", &SwitcherPayload::backdrop},
                                                           {"reverse", &SwitcherPayload::reverse},
                                                           {"sticky", &SwitcherPayload::sticky},
                                                           {"moves", &SwitcherPayload::moves}}};
  return record;
}

boost::json::value payload_value(const SwitcherPayload& payload) { return core::json::write_value(payload); }

std::optional<SwitcherPayload> SwitcherSlot::copy() const {
  std::lock_guard guard(m_lock);
  return m_payload;
}

void SwitcherSlot::replace(SwitcherPayload payload) {
  std::lock_guard guard(m_lock);
  m_payload = std::move(payload);
}

std::optional<SwitcherPayload> SwitcherSlot::take() {
  std::lock_guard guard(m_lock);
  // Reading and emptying happen under the same lock, so two callers cannot both receive one
  // payload.
  return std::exchange(m_payload, std::nullopt);
}

SwitcherSlot& switcher_slot() {
  static SwitcherSlot slot;
  return slot;
}

}  // namespace orivane::switcher
