#include "app/status_card.hpp"

#include <algorithm>
#include <cmath>

#include "config/records.hpp"

namespace orivane::app {
namespace {

boost::json::value coordinate(double value) {
  if (!std::isfinite(value)) return nullptr;
  return value;
}

}  // namespace

void toggle_fences_visible(const Desktop& desktop, std::optional<FenceOrigin> origin) {
  bool visible = false;
  desktop.state.main.with([&](auto& main) {
    auto& config = main.config;
    config.fences_visible = !config.fences_visible;
    visible = config.fences_visible;
  });
  desktop.state.dirty = true;
  refresh_status_card_flag(desktop.state);
  boost::json::value at = nullptr;
  if (origin) at = boost::json::array{coordinate(origin->x), coordinate(origin->y)};
  desktop.app.emit_all("fences-visible", boost::json::object{{"visible", visible}, {"origin", std::move(at)}});
}

void refresh_status_card_flag(AppState& state) {
  const bool present = state.main.with([](const MainState& main) {
    const auto& config = main.config;
    return config.settings.show_desktop_status &&
           std::any_of(config.widgets.begin(), config.widgets.end(),
                       [](const config::Widget& widget) { return widget.kind == config::status_widget_kind; });
  });
  state.status_card_present = present;
  if (present) state.sysmon_wake.unpark();
}

}  // namespace orivane::app
