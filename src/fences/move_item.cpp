#include "fences/move_item.hpp"

#include <mutex>

#include "scanner/item_edits.hpp"
#include "scanner/placement.hpp"

namespace orivane::fences {

void move_fence_item(const state::Desktop& desktop, std::string_view item, std::string_view to,
                     std::optional<std::size_t> index) {
  const std::vector<scanner::MonitorInfo> monitors = desktop.state.monitors.copy();
  desktop.state.main.with([&](state::MainState& main) {
    scanner::move_item_into_fence(main.config, main.items, item, to, index);
    // Both fences' items changed, and with them the heights the program gives them.
    scanner::lay_out_monitors(main.config, monitors);
  });
  desktop.state.dirty.store(true);
  if (desktop.broadcast_state) desktop.broadcast_state();
}

}  // namespace orivane::fences
