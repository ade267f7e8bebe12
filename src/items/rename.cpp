#include "items/rename.hpp"

#include <mutex>
#include <string>

#include "app/desktop_refresh.hpp"
#include "scanner/item_edits.hpp"

namespace orivane::items {

core::Result<void> rename_item(const app::Desktop& desktop, std::string_view id, std::string_view name) {
  app::AppState& state = desktop.state;
  std::string old_path;
  std::string kind;
  {
    std::lock_guard main_guard(state.main.mutex);
    const auto& items = state.main.value.items;
    const auto found = items.find(std::string(id));
    if (found == items.end()) return core::Error{0, "该图标已不在桌面上"};
    old_path = found->second.path;
    kind = found->second.kind;
  }
  auto new_id = scanner::rename_entry(desktop.platform.files, old_path, kind, name);
  if (!new_id) return new_id.error();
  {
    std::lock_guard main_guard(state.main.mutex);
    scanner::replace_id_in_fences(state.main.value.config, id, *new_id);
  }
  state.dirty.store(true);
  app::refresh_desktop(desktop);
  return core::ok();
}

}  // namespace orivane::items
