/*
 * Fills a `SysmonHost` with the application's flag, settings, event and platform services, then
 * starts the sampling thread on it. The loop calls both callbacks from that thread. They hold
 * `state` and `shell` by reference, so both must outlive the returned handle.
 */
#include "sysmon/sysmon_thread.hpp"

#include "sysmon/figures.hpp"
#include "sysmon/sysmon_loop.hpp"

namespace orivane::sysmon {

core::NamedThread start_sysmon(const state::Desktop& desktop) {
  state::AppState& state = desktop.state;
  webshell::Application& shell = desktop.app;
  return start_sysmon_thread(SysmonHost{
      .card_present = state.status_card_present,
      .read_settings =
          [&state] {
            // Both settings are read under one lock, so a pass gets a matching pair.
            return state.main.with([](const state::MainState& main) {
              const auto& settings = main.config.settings;
              return SysmonSettings{settings.show_desktop_status ? TaskList::shown : TaskList::hidden,
                                    sampling_interval(settings)};
            });
          },
      .emit =
          [&shell](boost::json::value sample) {
            shell.emit_filter([](std::string_view label) { return label.starts_with("overlay-"); }, "sysmon",
                              std::move(sample));
          },
      .shell = desktop.platform.shell,
      .load = desktop.platform.system_load,
      .clock = core::system_clock(),
      .wake = state.sysmon_wake,
  });
}

}  // namespace orivane::sysmon
