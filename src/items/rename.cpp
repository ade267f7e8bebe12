#include "items/rename.hpp"

#include <mutex>
#include <string>

#include "scanner/item_edits.hpp"
#include "state/desktop_refresh.hpp"

namespace orivane::items {

core::Result<void> rename_item(const state::Desktop& desktop, std::string_view id, std::string_view name) {
  state::AppState& state = desktop.state;
  const auto item = state.main.with([&](const state::MainState& main) -> std::optional<scanner::DesktopItem> {
    const auto found = main.items.find(std::string(id));
    if (found == main.items.end()) return std::nullopt;
    return found->second;
  });
  if (!item) return core::user_error("该图标已不在桌面上");
  auto new_id = scanner::rename_entry(desktop.platform.files, item->path, item->kind, name);
  if (!new_id) return new_id.error();
  state.main.with([&](auto& main) { scanner::replace_id_in_fences(main.config, id, *new_id); });
  state.dirty.store(true);
  state::refresh_desktop(desktop);
  return core::ok();
}

}  // namespace orivane::items
