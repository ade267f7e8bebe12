#include "lib/desktop_app.hpp"

#include <boost/asio/signal_set.hpp>
#include <csignal>
#include <cstdlib>
#include <iostream>

#include "commands/dispatch.hpp"
#include "commands/shell/shell_commands.hpp"
#include "core/winpath.hpp"
#include "lib/commands/app_commands.hpp"
#include "lib/desktop.hpp"
#include "lib/desktop_refresh.hpp"
#include "lib/fences/fence_commands.hpp"
#include "lib/items/item_commands.hpp"
#include "lib/items/launch.hpp"
#include "lib/overlay/overlay_windows.hpp"
#include "lib/pins/pin_commands.hpp"
#include "lib/setup.hpp"
#include "lib/shutdown.hpp"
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
  if (auto added = register_app_commands(*table); !added) fail_to_build(added.error());
  return table;
}

// The desktop's commands reach the state that start-up makes, so they join the table after it, still before
// the main loop dispatches anything.
void register_desktop_commands(commands::CommandTable& table, const Desktop& desktop) {
  const scanner::DesktopContext context = desktop_context(desktop);
  // Regions reach the native window of an overlay; from any other window set_region changes nothing.
  const auto native_window = [&state = desktop.state](std::string_view label) {
    return overlay::native_window(state, label);
  };
  for (auto added : {items::register_item_commands(table, context), pins::register_pin_commands(table, context),
                     fences::register_fence_commands(table, context, native_window)}) {
    if (!added) fail_to_build(added.error());
  }
}

// The search's threads start on demand; the returned state is stopped after the main loop ends.
std::shared_ptr<search::SearchState> register_search(commands::CommandTable& table, const Desktop& desktop) {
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
  if (*role == webshell::InstanceRole::HandedOver) std::exit(0);
  return instance;
}

}  // namespace

void run_desktop_application() {
  auto made = platform::make_platform();
  if (!made) fail_to_build(made.error());
  std::shared_ptr<platform::Platform> platform = std::move(*made);

  webshell::ShellOptions options;
  options.autostart_arguments = {"--autostart"};
  // Pages name files by the program's paths; a host path (a person typing one) is taken as on drive Z:.
  options.local_path_to_host = [&files = platform->files](std::string_view path) -> core::Result<std::string> {
    if (!path.starts_with('/') && !core::winpath::drive_letter(path)) return core::Error{0, "not an absolute path"};
    return files.to_outside(files.from_outside(path));
  };
  Application app(std::move(options));
  const auto instance = claim_single_instance(app, *platform);

  const auto table = build_command_table();
  app.set_invoke_handler(commands::invoke_handler(table));
  if (auto started = app.start(); !started) fail_to_build(started.error());
  auto workers = setup_app(app, platform);
  if (!workers) fail_to_build(workers.error());
  register_desktop_commands(*table, desktop_of(app));
  const auto search = register_search(*table, desktop_of(app));

  // A termination signal quits in order, as the tray's quit does.
  boost::asio::signal_set signals(app.main_loop(), SIGINT, SIGTERM);
  signals.async_wait([&app](const boost::system::error_code& error, int) {
    if (error) return;
    shutdown_app(app);
    app.exit(0);
  });

  const int code = app.run(on_run_event);
  search->stop();
  workers->reset();
  std::cout << "orivane: exit " << code << std::endl;
  std::exit(code);
}

}  // namespace orivane::lib
