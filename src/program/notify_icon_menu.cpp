#include "program/notify_icon_menu.hpp"

#include "fences/fence_commands.hpp"
#include "program/shutdown.hpp"
#include "state/notices.hpp"
#include "state/status_card.hpp"
#include "webshell/webview_windows.hpp"

namespace orivane::program {
namespace {

void on_menu_item(const state::Desktop& desktop, const std::string& item) {
  if (item == "collection") {
    desktop.app.emit_all("open-collection", nullptr);
  } else if (item == "toggle") {
    state::toggle_fences_visible(desktop, std::nullopt);
  } else if (item == "organize") {
    // The rescan reads the disk; the main loop goes on meanwhile. The menu has no page of its own: an organise
    // that found nothing to do is told where the person looks next, on the desktop's pages.
    desktop.app.spawn_blocking("organize", [desktop] {
      if (auto note = fences::organise_new_items(desktop)) {
        state::tell_user(desktop, state::NoticeKind::info, std::move(*note), "organize",
                         "nothing to organise: every item is in its fence");
      }
    });
  } else if (item == "settings") {
    webshell::show_settings_window(desktop.app);
  } else if (item == "quit") {
    shutdown_app(desktop);
    desktop.app.exit(0);
  }
}

}  // namespace

core::Result<void> build_notify_icon(const state::Desktop& desktop) {
  webshell::NotifyIconContent icon{"main",
                                   "Orivane 桌面整理",
                                   {{"collection", "打开应用集合"},
                                    {"toggle", std::string(fences_toggle_entry)},
                                    {"organize", "一键整理"},
                                    {"settings", "设置"},
                                    {"", ""},
                                    {"quit", "退出 Orivane"}}};
  return desktop.app.notify_icon().build(
      std::move(icon), [desktop](const std::string& item) { on_menu_item(desktop, item); },
      [&app = desktop.app](const webshell::NotifyIconEvent& event) {
        if (event.button == webshell::PointerButton::left && event.state == webshell::ButtonState::up) {
          app.emit_all("open-collection", nullptr);
        }
      });
}

}  // namespace orivane::program
