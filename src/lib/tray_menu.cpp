#include "lib/tray_menu.hpp"

#include "lib/desktop.hpp"
#include "lib/desktop_refresh.hpp"
#include "lib/shutdown.hpp"
#include "lib/status_card.hpp"
#include "webshell/webview_windows.hpp"

namespace orivane::lib {
namespace {

void on_menu_item(webshell::Application& app, const std::string& item) {
  if (item == "collection") {
    app.emit_all("open-collection", nullptr);
  } else if (item == "toggle") {
    toggle_fences_visible(desktop_of(app), std::nullopt);
  } else if (item == "organize") {
    // The rescan reads the disk; the main loop goes on meanwhile.
    const Desktop desktop = desktop_of(app);
    app.spawn_blocking([desktop] { refresh_desktop_now(desktop); });
  } else if (item == "settings") {
    webshell::show_settings_window(app);
  } else if (item == "quit") {
    shutdown_app(app);
    app.exit(0);
  }
}

}  // namespace

core::Result<void> build_tray(webshell::Application& app) {
  webshell::TrayIcon icon{"main",
                          "Orivane 桌面整理",
                          {{"collection", "打开应用集合"},
                           {"toggle", "显示 / 隐藏桌面文件框"},
                           {"organize", "一键整理"},
                           {"settings", "设置"},
                           {"", ""},
                           {"quit", "退出 Orivane"}}};
  return app.tray().build(
      std::move(icon), [&app](const std::string& item) { on_menu_item(app, item); },
      [&app](const webshell::TrayIconEvent& event) {
        if (event.button == webshell::PointerButton::Left && event.state == webshell::ButtonState::Up) {
          app.emit_all("open-collection", nullptr);
        }
      });
}

}  // namespace orivane::lib
