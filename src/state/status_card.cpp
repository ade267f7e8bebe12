/*
 * Flips the fences' visibility, recomputes whether a status card is drawn, and passes both results
 * on outside the main lock.
 */
#include "state/status_card.hpp"

#include "config/records.hpp"
#include "core/json/json.hpp"

namespace orivane::state {

void toggle_fences_visible(const Desktop& desktop, std::optional<FenceOrigin> origin) {
  bool visible = false;
  // Flipped and read back under one lock, so of two quick toggles each sends the value it set
  // itself.
  desktop.state.main.with([&](auto& main) {
    auto& config = main.config;
    config.fences_visible = !config.fences_visible;
    visible = config.fences_visible;
  });
  desktop.state.dirty = true;
  refresh_status_card_flag(desktop.state);
  FencesVisible payload{.visible = visible};
  if (origin) payload.origin = std::array{origin->x, origin->y};
  desktop.app.emit_all("fences-visible", core::json::write_value(payload));
}

void refresh_status_card_flag(AppState& state) {
  const bool present = state.main.with([](const MainState& main) {
    return config::drawn_status_card(main.config.widgets, main.config.settings) != nullptr;
  });
  // Stored before the wake, so that whatever `unpark` wakes can find the flag already true.
  state.status_card_present = present;
  if (present) state.sysmon_wake.unpark();
}

const core::json::Record<FencesVisible>& json_record(std::type_identity<FencesVisible>) {
  static const core::json::Record<FencesVisible> record{
      "FencesVisible", {{"visible", &FencesVisible::visible}, {"origin", &FencesVisible::origin}}};
  return record;
}

}  // namespace orivane::state
