#include "items/icon_thread.hpp"

#include <mutex>

#include "core/stop.hpp"
#include "icons/icon_results.hpp"

namespace orivane::items {

void emit_icons(webshell::Application& app, state::AppState& state, const icons::IconResults& results) {
  icons::IconUpdate update;
  state.main.with([&](auto& main) { update = icons::apply_icon_results(main.config, main.items, results); });
  if (update.pins_changed) state.dirty = true;
  if (!update.event.empty()) app.emit_all("icons", std::move(update.event));
}

core::NamedThread start_icon_thread(const state::Desktop& desktop) {
  auto [sender, receiver] = core::unbounded_channel<scanner::IconBatch>();
  desktop.state.icon_jobs.with([&sender = sender](auto& icon_jobs) { icon_jobs = std::move(sender); });
  return core::NamedThread("icons", [desktop, jobs = std::move(receiver)](core::StopToken stop) mutable {
    core::StopCallback close_on_stop(stop, [&jobs] { jobs.close(); });
    icons::icon_worker(
        desktop.platform, desktop.state.icons_dir, jobs,
        [&](icons::IconResults results) { emit_icons(desktop.app, desktop.state, results); }, stop);
  });
}

}  // namespace orivane::items
