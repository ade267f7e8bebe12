#include "program/setup.hpp"

#include <optional>
#include <string>

#include "config/autosave.hpp"
#include "config/load.hpp"
#include "core/env.hpp"
#include "core/fatal.hpp"
#include "core/log.hpp"
#include "core/text.hpp"
#include "core/thread.hpp"
#include "core/winpath.hpp"
#include "dock_tray/native_tray_watch.hpp"
#include "input/input_app.hpp"
#include "input/input_panel.hpp"
#include "items/icon_thread.hpp"
#include "overlay/ball.hpp"
#include "overlay/overlay_windows.hpp"
#include "overlay/watchdog.hpp"
#include "pie/pie_runtime.hpp"
#include "pins/pin_icons.hpp"
#include "program/config_notices.hpp"
#include "program/earlier_data_folder.hpp"
#include "program/leftover_temporaries.hpp"
#include "program/notify_icon_menu.hpp"
#include "program/panic_hook.hpp"
#include "program/program_texts.hpp"
#include "running/running_watch.hpp"
#include "scanner/watcher.hpp"
#include "space_switch/startup_recovery.hpp"
#include "space_switch/switching.hpp"
#include "spaces/journal.hpp"
#include "state/command_threads.hpp"
#include "state/desktop_icons.hpp"
#include "state/desktop_refresh.hpp"
#include "state/status_card.hpp"
#include "state/taskbar_guard.hpp"
#include "switcher/switcher_app.hpp"
#include "sysmon/sysmon_thread.hpp"
#include "windows_rules/data_dir.hpp"
#include "windows_rules/known_folder.hpp"
#include "windows_rules/registry_values.hpp"

namespace orivane::program {

// Where Ctrl+Alt+1 to 9 lead: the space of that place in the list.
input::SwitchSpaceByIndex space_switch_by_index(const state::Desktop& desktop) {
  return [desktop](int index) { space_switch::switch_space_by_index(desktop, index); };
}

class Workers {
 public:
  Workers(const state::Desktop& desktop, core::NamedThread icons)
      : m_state(desktop.state),
        m_icons(std::move(icons)),
        m_autosave(config::AutosaveTarget{
            desktop.platform.files, desktop.state.data_dir, desktop.state.dirty, desktop.state.shutting_down,
            [&state = desktop.state] {
              return state.main.with([](const state::MainState& main) { return main.config; });
            },
            core::system_clock(), save_streak_notices(desktop), kept_copy_notice(desktop)}),
        m_desktop_sync(
            desktop.platform.watch, [desktop] { state::refresh_desktop_now(desktop); }, desktop.state.timers),
        m_sysmon(sysmon::start_sysmon(desktop)),
        m_watchdog(overlay::start_desktop_watchdog(desktop, core::system_clock())),
        m_window_watch(
            state::watch_windows(desktop.platform.windows, "window-watch",
                                 {dock_tray::native_tray_follow(desktop), running::running_windows_follow(desktop)})),
        m_pie(pie::start_pie(desktop)),
        m_switcher(switcher::start_switcher(desktop)),
        m_input(input::start_input_threads(desktop, space_switch_by_index(desktop))),
        m_first_scan(start_spaces_recovery(desktop)) {}
  // The timer service first, so no delayed work starts while the workers below stop; and nothing reaches
  // the watcher once it is about to go (the slot's lock waits for a call under way).
  ~Workers() {
    m_state.timers.stop();
    state::join_command_threads(m_state);
    m_state.desktop_watcher.with([](auto& watch) { watch = nullptr; });
  }
  Workers(const Workers&) = delete;
  Workers& operator=(const Workers&) = delete;

 private:
  // Once the watcher runs, space switches may point it; then the spaces' start-up recovery runs, which
  // learns the real Desktop, enters the last space and makes the first refresh (the state becomes "ready").
  core::NamedThread start_spaces_recovery(const state::Desktop& desktop) {
    desktop.state.desktop_watcher.with([this](auto& watch) {
      watch = [this](const std::vector<std::string>& folders) { m_desktop_sync.watcher().watch_folders(folders); };
    });
    return core::NamedThread("spaces-recovery",
                             [desktop](core::StopToken) { space_switch::spaces_startup_recovery(desktop); });
  }

  state::AppState& m_state;
  core::NamedThread m_icons;  // first: stopped last, after everything that queues icon jobs
  config::ConfigAutosave m_autosave;
  scanner::DesktopSync m_desktop_sync;
  core::NamedThread m_sysmon;
  core::NamedThread m_watchdog;
  core::NamedThread m_window_watch;  // what the pages would otherwise ask for again and again
  pie::PieRuntimeHandle m_pie;       // before the hook, so its first signal finds the pie's channel
  core::NamedThread m_switcher;      // before the hook that feeds it, so it is joined after the hook stops
  input::InputThreadsHandle m_input;
  core::NamedThread m_first_scan;  // last: joined first, before the watcher it uses goes
};

void WorkersDeleter::operator()(Workers* workers) const { delete workers; }

namespace {

constexpr std::uint64_t log_size_limit = 524288;
constexpr std::string_view run_key = "Software\\Microsoft\\Windows\\CurrentVersion\\Run";
constexpr std::string_view earlier_run_value = "Tellumo";

bool env_is_one(std::string_view name) { return core::env_var(name) == "1"; }

// The panic hook reads config.json afresh: the live state may be what failed.
std::vector<PanicRestoreStep> panic_restore_steps(platform::Platform& platform) {
  return {
      {RestoreScope::outside_test_mode,
       [&platform](const std::string& data_dir) {
         const auto stored = config::load_config(platform.files, data_dir);
         if (stored.icons_hidden_by_us || state::desktop_icons_state(platform.windows) == state::DesktopIcons::hidden) {
           (void)state::set_desktop_icons_visible(platform.windows, platform::Visibility::shown);
         }
       }},
      {RestoreScope::every_mode,
       [&platform](const std::string& data_dir) { spaces::restore_desktop_from_journal(platform, data_dir); }}};
}

// In test mode the user's desktop is left alone; otherwise icons the program hid while the setting is now
// off are shown again. Memory only: the file follows at the next save.
void apply_start_rules(config::Config& config, bool test_mode, platform::Windows& windows) {
  if (test_mode) {
    config.settings.hide_desktop_icons = false;
    config.settings.launch_at_startup = false;
    config.icons_hidden_by_us = false;
  } else if (config.icons_hidden_by_us && !config.settings.hide_desktop_icons) {
    (void)state::set_desktop_icons_visible(windows, platform::Visibility::shown);
    config.icons_hidden_by_us = false;
  }
}

void settle_logon_entries(const state::Desktop& desktop) {
  bool wanted = false;
  desktop.state.main.with([&](auto& main) { wanted = main.config.settings.launch_at_startup; });
  if (wanted && !desktop.app.autostart().is_enabled()) desktop.app.autostart().enable();
  auto& registry = desktop.platform.registry;
  const auto earlier =
      windows_rules::read_registry_string(registry, platform::RegistryRoot::current_user, run_key, earlier_run_value);
  if (earlier && core::to_lower(*earlier).find("tellumo") != std::string::npos) {
    (void)registry.remove(platform::RegistryRoot::current_user, run_key, earlier_run_value);
  }
}

void start_taskbar_guard_step(const state::Desktop& desktop, bool test_mode) {
  // A test start runs a sanitizer build on a busy machine, whose mere start can take longer than a real
  // guard ever needs; the wait there only bounds a guard that never answers.
  const std::chrono::milliseconds ready_wait = test_mode ? std::chrono::seconds(20) : state::taskbar_guard_ready_wait;
  auto guard = state::start_taskbar_guard(desktop.platform.processes, desktop.state.data_dir, ready_wait);
  if (!guard) {
    core::write_log("taskbar management unavailable: " + guard.error().message);
    return;
  }
  desktop.state.taskbar_guard.with([&](auto& held) { held = std::move(*guard); });
}

void allow_local_files(webshell::Application& app, platform::Platform& platform,
                       const windows_rules::DataDirectory& data_dir) {
  // The built-in scope: the per-user local application-data folder; a test start adds its data directory.
  if (const auto local =
          windows_rules::known_folder_path(platform.known_folders, platform::KnownFolder::local_app_data)) {
    if (const auto host = platform.files.to_outside(*local)) app.local_files().add_root(*host);
  }
  if (data_dir.test_mode) {
    if (const auto host = platform.files.to_outside(data_dir.path)) app.local_files().add_root(*host);
  }
}

}  // namespace

void join_log(platform::Files& files, const std::string& data_dir) {
  if (const auto host = files.to_outside(core::winpath::join(data_dir, "orivane.log"))) core::set_log_path(*host);
}

void open_log(platform::Files& files, const std::string& data_dir) {
  const std::string log_path = core::winpath::join(data_dir, "orivane.log");
  if (const auto info = files.info(log_path); info && info->size > log_size_limit) (void)files.remove_file(log_path);
  join_log(files, data_dir);
}

core::Result<StartedApp> setup_app(webshell::Application& app, platform::Platform& platform) {
  platform::Files& files = platform.files;
  const auto resolved = windows_rules::resolve_data_dir(files, platform.known_folders);
  if (!resolved) core::fatal("data dir");
  const windows_rules::DataDirectory& data_dir = *resolved;
  const EarlierDataStep earlier_data = settle_earlier_data_folder(files, data_dir);
  (void)files.create_folder(data_dir.path);
  allow_local_files(app, platform, data_dir);
  open_log(files, data_dir.path);
  core::write_log("start v" + std::string(program_version()));
  log_earlier_data_step(earlier_data);
  remove_leftover_temporaries(files, data_dir.path);
  install_panic_hook(data_dir.path, data_dir.test_mode ? TestMode::on : TestMode::off, panic_restore_steps(platform));

  std::optional<config::UnreadableConfig> unreadable;
  std::optional<config::UnreadableConfig> damaged_kept_copy;
  config::Config config =
      config::load_config(files, data_dir.path, core::system_clock(), &unreadable, &damaged_kept_copy);
  apply_start_rules(config, data_dir.test_mode, platform.windows);
  auto state = std::make_unique<state::AppState>(data_dir.path, std::move(config), data_dir.test_mode);
  const state::Desktop desktop = state::make_desktop(app, *state, platform);
  if (unreadable) tell_unreadable_config(desktop, *unreadable);
  // Read beside a config.json that read, or in place of the target of its link, which is gone.
  if (damaged_kept_copy) tell_damaged_kept_copy(desktop, *damaged_kept_copy, !unreadable);

  if (!data_dir.test_mode) settle_logon_entries(desktop);
  if (!data_dir.test_mode || env_is_one("TEST_TASKBAR")) start_taskbar_guard_step(desktop, data_dir.test_mode);

  // The icon thread starts before the windows that ask for icons; then the overlay windows and the ball.
  core::NamedThread icons = items::start_icon_thread(desktop);
  std::vector<config::Pin> pins;
  desktop.state.main.with([&](auto& main) { pins = main.config.pins; });
  pins::queue_pin_icons(desktop.state, files, pins);
  overlay::apply_overlay_windows(desktop);
  overlay::show_ball_window(desktop);

  if (auto icon = build_notify_icon(desktop); !icon) return icon.error();
  state::refresh_status_card_flag(desktop.state);
  desktop.state.main.with([](const state::MainState& main) { input::apply_input_settings(main.config.settings); });
  switcher::apply_switcher_setting(desktop);
  input::add_input_panel(app, platform);
  WorkersHandle workers(new Workers(desktop, std::move(icons)));
  return StartedApp{std::move(state), desktop, std::move(workers)};
}

}  // namespace orivane::program
