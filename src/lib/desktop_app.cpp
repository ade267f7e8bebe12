#include "lib/desktop_app.hpp"

#include <cstdlib>
#include <iostream>

#include "app/notices.hpp"
#include "commands/dispatch.hpp"
#include "commands/shell/shell_commands.hpp"
#include "core/log.hpp"
#include "core/winpath.hpp"
#include "items/launch.hpp"
#include "lib/close_requests.hpp"
#include "lib/commands/app_commands.hpp"
#include "lib/page_host_setup.hpp"
#include "lib/setup.hpp"
#include "lib/shutdown.hpp"
#include "overlay/lift.hpp"
#include "platform/early_end_request.hpp"
#include "platform/logon_start.hpp"
#include "platform/platform.hpp"
#include "search/search_commands.hpp"
#include "webshell/app.hpp"
#include "webshell/services/single_instance.hpp"
#include "webshell/webview_windows.hpp"
#include "win/data_dir.hpp"

namespace orivane::lib {
namespace {

using webshell::Application;

[[noreturn]] void fail_to_build(const core::Error& error) {
  std::cerr << "error while building Orivane: " << error.message << std::endl;
  std::exit(1);
}

std::shared_ptr<commands::CommandTable> build_command_table() {
  auto table = std::make_shared<commands::CommandTable>();
  if (auto added = commands::register_shell_commands(*table); !added) fail_to_build(added.error());
  return table;
}

// The search's threads start on demand; the returned state is stopped after the main loop ends.
std::shared_ptr<search::SearchState> register_search(commands::CommandTable& table, const app::Desktop& desktop) {
  auto state = std::make_shared<search::SearchState>(desktop.platform, core::system_clock());
  platform::Platform& platform = desktop.platform;
  const search::SearchContext context{
      desktop.state, state,
      [&platform](std::string_view target) { return items::launch_target_body(platform, target); },
      [&platform](std::string_view path) { items::reveal_in_explorer(platform, path); }};
  if (auto added = search::register_search_commands(table, context); !added) fail_to_build(added.error());
  return state;
}

// A second start outside test mode hands its working folder to the first and ends; test starts, each with
// its own data directory, run side by side.
std::optional<webshell::SingleInstanceGuard> claim_single_instance(Application& app, platform::Platform& platform) {
  const auto data_dir = win::resolve_data_dir(platform.files, platform.known_folders);
  if (!data_dir || data_dir->test_mode) return std::nullopt;
  (void)platform.files.create_folder(data_dir->path);
  const auto host = platform.files.to_outside(data_dir->path);
  if (!host) return std::nullopt;
  std::optional<webshell::SingleInstanceGuard> instance;
  instance.emplace(app.main_loop(), *host,
                   [&app](const webshell::SecondStart&) { webshell::show_settings_window(app); });
  const auto role = instance->acquire({platform.files.current_folder()});
  if (!role) fail_to_build(role.error());
  if (*role == webshell::InstanceRole::handed_over) std::exit(0);
  return instance;
}

// Chooses where pages are shown. A start that cannot show them (no WebView2 runtime, or a too old one) says why:
// on standard error, in the log and, outside test mode, in a message the person must close; then it ends before
// anything of the person's has been read or changed.
void install_page_host(Application& app, platform::Platform& platform) {
  const auto data_dir = win::resolve_data_dir(platform.files, platform.known_folders);
  if (!data_dir) fail_to_build(data_dir.error());
  auto host = make_page_host(platform, data_dir->test_mode, data_dir->path, app);
  if (host) {
    if (*host) app.set_page_host(std::move(*host));
    return;
  }
  const std::string& message = host.error().message;
  (void)platform.files.create_folder(data_dir->path);
  open_log(platform.files, data_dir->path);
  core::write_log("pages: " + message);
  std::cerr << "Orivane cannot show its windows: " << message << std::endl;
  if (!data_dir->test_mode && platform.web_views != nullptr) platform.web_views->tell(message);
  std::exit(1);
}

}  // namespace

void run_desktop_application() {
  // First: a request to end that comes while the program starts waits for the watch below, not killing it.
  platform::hold_end_requests();
  auto made = platform::make_platform();
  if (!made) fail_to_build(made.error());
  std::unique_ptr<platform::Platform> platform = std::move(*made);

  webshell::ShellOptions options;
  options.autostart_arguments = {"--autostart"};
  options.logon_start = std::make_shared<platform::LogonStart>(
      platform->registry, "Orivane", "\"" + platform->processes.own_executable_path() + "\" --autostart");
  options.notify_icons = &platform->notify_icons;
  options.file_dialogs = &platform->file_dialogs;
  // Pages name files by the program's paths; a host path (a person typing one) is taken as on drive Z:.
  options.local_path_to_host = [&files = platform->files](std::string_view path) -> core::Result<std::string> {
    if (!path.starts_with('/') && !core::winpath::drive_letter(path)) return core::user_error("not an absolute path");
    return files.to_outside(files.from_outside(path));
  };
  Application app(std::move(options));
  const auto instance = claim_single_instance(app, *platform);
  install_page_host(app, *platform);

  const auto table = build_command_table();
  app.set_invoke_handler(commands::invoke_handler(table));
  if (auto started = app.start(); !started) fail_to_build(started.error());
  auto started = setup_app(app, *platform);
  if (!started) fail_to_build(started.error());
  const app::Desktop desktop = started->desktop;
  // The application's commands capture the state start-up made, so they join the table after it, still before
  // the main loop dispatches anything.
  if (auto added = register_app_commands(*table, desktop); !added) fail_to_build(added.error());
  // A raised overlay whose page reloads or leaves gives its monitor back; the first page to connect shows the
  // notices start-up raised.
  app.set_page_link_handler([desktop](Application&, std::string_view label) {
    overlay::release_page_hold(desktop, label);
    app::deliver_waiting_notices(desktop);
  });
  app.set_close_request_handler([desktop](Application&, std::string_view label) { close_on_request(desktop, label); });
  const auto search = register_search(*table, desktop);

  // The system's request to end (a termination signal, the end of the Windows session) quits in order, as the
  // tray's quit does, and only then answers: the system may end the process right after. A request held since
  // the start arrives here at once.
  auto end_watch = platform->processes.watch_end_request([desktop] {
    shutdown_app(desktop);
    desktop.app.exit(0);
  });
  if (!end_watch) fail_to_build(end_watch.error());

  const int code = exit_status(desktop, app.run([desktop](webshell::Application&, const webshell::RunEvent& event) {
    return on_run_event(desktop, event);
  }));
  search->stop();
  started->workers.reset();
  app.tray().remove();
  std::cout << "orivane: exit " << code << std::endl;
  std::exit(code);
}

}  // namespace orivane::lib
