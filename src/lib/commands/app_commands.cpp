#include "lib/commands/app_commands.hpp"

#include <boost/json/parse.hpp>

#include "config/json_form.hpp"
#include "core/id.hpp"
#include "lib/broadcast.hpp"
#include "lib/commands/settings_update.hpp"
#include "lib/desktop.hpp"
#include "lib/desktop_refresh.hpp"
#include "lib/pointer_watch.hpp"
#include "lib/shutdown.hpp"
#include "lib/snapshot/state_snapshot.hpp"
#include "lib/status_card.hpp"
#include "scanner/organize.hpp"
#include "scanner/refresh.hpp"

namespace orivane::lib {
namespace {

using commands::CommandCall;
using commands::CommandOutcome;

const boost::json::value null_value = nullptr;

// Releases nothing itself: the caller changed the record under the main lock and released it.
CommandOutcome commit(const Desktop& desktop) {
  desktop.state.dirty = true;
  broadcast_state(desktop);
  return null_value;
}

CommandOutcome get_state(CommandCall& call) {
  const Desktop desktop = desktop_of(call.app);
  boost::system::error_code error;
  auto value = boost::json::parse(state_text(desktop.state, desktop.platform), error);
  if (error) return core::Error{0, error.message()};
  return value;
}

CommandOutcome set_theme(CommandCall& call) {
  if (call.args.text("theme") != "minimal") return null_value;  // the one theme the pages offer
  const Desktop desktop = desktop_of(call.app);
  {
    std::lock_guard guard(desktop.state.main.mutex);
    desktop.state.main.value.config.theme = "minimal";
  }
  return commit(desktop);
}

CommandOutcome organize_now(CommandCall& call) {
  const Desktop desktop = desktop_of(call.app);
  if (!call.args.boolean("full")) {
    refresh_desktop_now(desktop);
    return null_value;
  }
  std::vector<scanner::MonitorInfo> monitors;
  {
    std::lock_guard guard(desktop.state.monitors.mutex);
    monitors = desktop.state.monitors.value;
  }
  {
    std::lock_guard guard(desktop.state.main.mutex);
    auto& main = desktop.state.main.value;
    scanner::organize_fences(main.config, main.items, monitors, scanner::OrganizeRun::full);
    main.config.fences_visible = true;
  }
  return commit(desktop);
}

CommandOutcome toggle_fences(CommandCall& call) {
  std::optional<FenceOrigin> origin;
  if (const auto point = call.args.optional_point("origin")) origin = FenceOrigin{point->x, point->y};
  toggle_fences_visible(desktop_of(call.app), origin);
  return null_value;
}

CommandOutcome quit_app(CommandCall& call) {
  shutdown_app(call.app);
  call.app.exit(0);
  return null_value;
}

CommandOutcome reset_learned(CommandCall& call) {
  const Desktop desktop = desktop_of(call.app);
  {
    std::lock_guard guard(desktop.state.main.mutex);
    desktop.state.main.value.config.learned.clear();
  }
  return commit(desktop);
}

CommandOutcome set_desktop_status(CommandCall& call) {
  const Desktop desktop = desktop_of(call.app);
  const bool on = call.args.boolean("on");
  std::optional<scanner::MonitorInfo> primary;
  {
    std::lock_guard guard(desktop.state.monitors.mutex);
    for (const auto& monitor : desktop.state.monitors.value) {
      if (monitor.primary) {
        primary = monitor;
        break;
      }
    }
  }
  if (!primary) return core::Error{0, "尚未检测到显示器，请稍后重试"};
  {
    std::lock_guard guard(desktop.state.main.mutex);
    auto& config = desktop.state.main.value.config;
    const bool exists = std::any_of(config.widgets.begin(), config.widgets.end(), [](const config::Widget& widget) {
      return widget.kind == config::status_widget_kind;
    });
    if (on && !exists) {
      config::Widget card;
      card.id = core::new_id("status");
      card.kind = config::status_widget_kind;
      card.monitor = primary->name;
      card.x = std::max(primary->work.x + primary->work.w - 340, primary->work.x);
      card.y = primary->work.y + 24;
      config.widgets.push_back(std::move(card));
    }
    config.settings.show_desktop_status = on;
  }
  desktop.state.dirty = true;
  refresh_status_card_flag(desktop.state);
  broadcast_state(desktop);
  return null_value;
}

CommandOutcome get_collection_state(CommandCall& call) {
  const Desktop desktop = desktop_of(call.app);
  std::lock_guard guard(desktop.state.collection_payload.mutex);
  return desktop.state.collection_payload.value.value_or(nullptr);
}

CommandOutcome watch_outside_click(CommandCall& call) {
  const Desktop desktop = desktop_of(call.app);
  const std::uint64_t generation = ++desktop.state.outside_click_generation;
  if (call.args.boolean("enable")) start_outside_click_watch(desktop, call.window_label, generation);
  return null_value;
}

CommandOutcome watch_pointer(CommandCall& call) {
  const Desktop desktop = desktop_of(call.app);
  std::uint64_t generation = 0;
  {
    std::lock_guard guard(desktop.state.pointer_watches.mutex);
    generation = ++desktop.state.pointer_watches.value[call.window_label];
  }
  if (call.args.boolean("enable")) start_pointer_watch(desktop, call.window_label, generation);
  return null_value;
}

// Record arguments are checked by the configuration's own readers; the bodies read the checked value again.
template <auto reader>
commands::RecordReader checked_by() {
  return [](const boost::json::value& value) -> core::Result<boost::json::value> {
    if (auto read = reader(value); !read) return read.error();
    return value;
  };
}

}  // namespace

core::Result<void> register_app_commands(commands::CommandTable& table) {
  table.add_record_reader("Settings", checked_by<&config::read_settings_arg>());
  table.add_record_reader("Widget", checked_by<&config::read_widget_arg>());
  const std::pair<std::string_view, commands::CommandBody> bodies[] = {
      {"get_state", get_state},
      {"set_theme", set_theme},
      {"organize_now", organize_now},
      {"toggle_fences", toggle_fences},
      {"quit_app", quit_app},
      {"reset_learned", reset_learned},
      {"set_desktop_status", set_desktop_status},
      {"get_collection_state", get_collection_state},
      {"watch_outside_click", watch_outside_click},
      {"watch_pointer", watch_pointer},
      {"update_settings", update_settings},
      {"update_widget", update_widget},
  };
  for (const auto& [name, body] : bodies) {
    if (auto added = table.add(name, body); !added) return added;
  }
  return core::ok();
}

}  // namespace orivane::lib
