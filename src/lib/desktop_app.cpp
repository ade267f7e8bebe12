#include "lib/desktop_app.hpp"

#include <atomic>
#include <boost/asio/signal_set.hpp>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <iostream>

#include "commands/dispatch.hpp"
#include "commands/shell/shell_commands.hpp"
#include "core/env.hpp"
#include "webshell/app.hpp"
#include "webshell/services/single_instance.hpp"
#include "webshell/webview_windows.hpp"

namespace orivane::lib {
namespace {

namespace fs = std::filesystem;
using webshell::Application;
using webshell::ExitDecision;
using webshell::RunEvent;
using webshell::RunEventKind;

[[noreturn]] void fail_to_build(const core::Error& error) {
  std::cerr << "error while building Orivane: " << error.message << std::endl;
  std::exit(1);
}

// The per-user local application-data folder of the program. The platform's known folders will answer
// this; until then it follows the host's convention for per-user data.
fs::path app_local_data_dir() {
  const char* data_home = std::getenv("XDG_DATA_HOME");
  const char* home = std::getenv("HOME");
  const fs::path base = data_home && *data_home ? fs::path(data_home)
                        : home && *home         ? fs::path(home) / ".local" / "share"
                                                : fs::temp_directory_path();
  return base / "com.orivane.app";
}

std::optional<fs::path> test_data_dir() {
  const auto value = core::env_var("DATA_DIR");
  if (!value || value->empty()) return std::nullopt;
  return fs::path(*value);
}

// The orderly shutdown runs once, whichever exit path comes first; the restoring steps join it with
// the subsystems that change the desktop.
std::atomic<bool> shutting_down = false;

void shutdown_app(Application&) {
  if (shutting_down.exchange(true)) return;
}

ExitDecision on_run_event(Application& app, const RunEvent& event) {
  if (event.kind == RunEventKind::ExitRequested && !event.code) return ExitDecision::Prevent;
  shutdown_app(app);
  return ExitDecision::Proceed;
}

core::Result<void> build_tray(Application& app) {
  webshell::TrayIcon icon{"main",
                          "Orivane 桌面整理",
                          {{"collection", "打开应用集合"},
                           {"toggle", "显示 / 隐藏桌面文件框"},
                           {"organize", "一键整理"},
                           {"settings", "设置"},
                           {"", ""},
                           {"quit", "退出 Orivane"}}};
  // "toggle" and "organize" act through the configuration and the desktop refresh, which wire them in.
  return app.tray().build(
      std::move(icon),
      [&app](const std::string& item) {
        if (item == "collection") app.emit_all("open-collection", nullptr);
        if (item == "settings") webshell::show_settings_window(app);
        if (item == "quit") {
          shutdown_app(app);
          app.exit(0);
        }
      },
      [&app](const webshell::TrayIconEvent& event) {
        if (event.button == webshell::PointerButton::Left && event.state == webshell::ButtonState::Up) {
          app.emit_all("open-collection", nullptr);
        }
      });
}

std::shared_ptr<commands::CommandTable> build_command_table() {
  auto table = std::make_shared<commands::CommandTable>();
  if (auto added = commands::register_shell_commands(*table); !added) fail_to_build(added.error());
  // Until the application state lands, every page starts from an empty snapshot.
  const auto added = table->add("get_state", [](commands::CommandCall&) -> commands::CommandOutcome {
    return boost::json::value{{"config", nullptr},
                              {"items", boost::json::array{}},
                              {"monitors", boost::json::array{}},
                              {"categories", boost::json::array{}},
                              {"wallpaper", nullptr},
                              {"ready", false},
                              {"canSyncDesktop", true}};
  });
  if (!added) fail_to_build(added.error());
  return table;
}

}  // namespace

void run_desktop_application() {
  const auto data_dir = test_data_dir();
  webshell::ShellOptions options;
  options.local_file_roots.push_back(app_local_data_dir());
  if (data_dir) options.local_file_roots.push_back(*data_dir);
  options.autostart_arguments = {"--autostart"};
  Application app(std::move(options));

  // Test starts run side by side, each with its own data directory.
  std::optional<webshell::SingleInstanceGuard> instance;
  if (!data_dir) {
    instance.emplace(app.main_loop(), app_local_data_dir(),
                     [&app](const webshell::SecondStart&) { webshell::show_settings_window(app); });
    std::error_code ignored;
    const auto role = instance->acquire({fs::current_path(ignored).string()});
    if (!role) fail_to_build(role.error());
    if (*role == webshell::InstanceRole::HandedOver) std::exit(0);
  }

  app.set_invoke_handler(commands::invoke_handler(build_command_table()));
  if (auto started = app.start(); !started) fail_to_build(started.error());
  if (auto tray = build_tray(app); !tray) fail_to_build(tray.error());

  // A termination signal quits in order, as the tray's quit does.
  boost::asio::signal_set signals(app.main_loop(), SIGINT, SIGTERM);
  signals.async_wait([&app](const boost::system::error_code& error, int) {
    if (error) return;
    shutdown_app(app);
    app.exit(0);
  });

  const int code = app.run(on_run_event);
  std::cout << "orivane: exit " << code << std::endl;
  std::exit(code);
}

}  // namespace orivane::lib
