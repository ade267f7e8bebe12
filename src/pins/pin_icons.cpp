#include "pins/pin_icons.hpp"

#include <mutex>

#include "core/text.hpp"
#include "icons/icon_cache.hpp"

namespace orivane::pins {

scanner::IconRequest pin_icon_request(platform::Files& files, const config::Pin& pin) {
  return {pin.id + "|" + core::to_lower(pin.target), pin.target, icons::modification_seconds(files, pin.target)};
}

void queue_pin_icons(state::AppState& state, platform::Files& files, const std::vector<config::Pin>& pins) {
  scanner::IconBatch batch;
  for (const auto& pin : pins) {
    if (pin.icon && files.exists(*pin.icon)) continue;
    batch.push_back(pin_icon_request(files, pin));
  }
  if (batch.empty()) return;
  state.icon_jobs.with([&](auto& jobs) {
    if (jobs) (void)jobs->send(std::move(batch));
  });
}

}  // namespace orivane::pins
