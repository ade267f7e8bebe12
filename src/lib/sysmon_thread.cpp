#include "lib/sysmon_thread.hpp"

#include "sysmon/figures.hpp"
#include "sysmon/sysmon_loop.hpp"

namespace orivane::lib {

core::NamedThread start_sysmon(const Desktop& desktop) {
  AppState& state = desktop.state;
  webshell::Application& app = desktop.app;
  return sysmon::start_sysmon_thread(sysmon::SysmonHost{
      .card_present = state.status_card_present,
      .read_settings =
          [&state] {
            std::lock_guard guard(state.main.mutex);
            const auto& settings = state.main.value.config.settings;
            return sysmon::SysmonSettings{
                settings.show_desktop_status ? sysmon::TaskList::shown : sysmon::TaskList::hidden,
                sysmon::sampling_interval(settings)};
          },
      .emit =
          [&app](boost::json::value sample) {
            app.emit_filter([](std::string_view label) { return label.starts_with("overlay-"); }, "sysmon",
                            std::move(sample));
          },
      .shell = desktop.platform.shell,
      .load = desktop.platform.system_load,
      .clock = core::system_clock(),
      .wake = state.sysmon_wake,
  });
}

}  // namespace orivane::lib
