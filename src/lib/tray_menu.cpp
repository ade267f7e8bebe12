#include "lib/tray_menu.hpp"

#include "app/desktop_refresh.hpp"
#include "app/status_card.hpp"
#include "lib/shutdown.hpp"
#include "webshell/webview_windows.hpp"

namespace orivane::lib {
namespace {

void on_menu_item(const app::Desktop& desktop, const std::string& item) {
  if (item == "collection") {
    desktop.app.emit_all("open-collection", nullptr);
  } else if (item == "toggle") {
    app::toggle_fences_visible(desktop, std::nullopt);
  } else if (item == "organize") {
    // The rescan reads the disk; the main loop goes on meanwhile.
    desktop.app.spawn_blocking([desktop] { app::refresh_desktop_now(desktop); });
  } else if (item == "settings") {
    webshell::show_settings_window(desktop.app);
  } else if (item == "quit") {
    shutdown_app(desktop);
    desktop.app.exit(0);
  }
}

}  // namespace

core::Result<void> build_tray(const app::Desktop& desktop) {
  webshell::TrayIcon icon{"main",
                          "Orivane 桌面整理",
                          {{"collection", "打开应用集合"},
                           {"toggle", std::string(fences_toggle_entry)},
                           {"organize", "一键整理"},
                           {"settings", "设置"},
                           {"", ""},
                           {"quit", "退出 Orivane"}}};
  return desktop.app.tray().build(
      std::move(icon), [desktop](const std::string& item) { on_menu_item(desktop, item); },
      [&app = desktop.app](const webshell::TrayIconEvent& event) {
        if (event.button == webshell::PointerButton::left && event.state == webshell::ButtonState::up) {
          app.emit_all("open-collection", nullptr);
        }
      });
}

}  // namespace orivane::lib
