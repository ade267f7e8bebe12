#include "switcher/switcher_payload.hpp"

#include <boost/json/parse.hpp>
#include <utility>

namespace orivane::switcher {

const core::json::Record<SwitcherPayload>& json_record(std::type_identity<SwitcherPayload>) {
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

void write_switcher_payload(const SwitcherPayload& payload, core::json::Writer& out) {
  core::json::write(out, payload);
}

boost::json::value payload_value(const SwitcherPayload& payload) {
  core::json::Writer out(core::json::Layout::compact);
  write_switcher_payload(payload, out);
  return boost::json::parse(out.take());
}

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
  return std::exchange(m_payload, std::nullopt);
}

SwitcherSlot& switcher_slot() {
  static SwitcherSlot slot;
  return slot;
}

}  // namespace orivane::switcher
