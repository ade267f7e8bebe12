#include "lib/commands/settings_update.hpp"

#include <algorithm>

#include "config/json_form.hpp"
#include "config/normalize.hpp"
#include "lib/broadcast.hpp"
#include "lib/desktop_icons.hpp"
#include "lib/overlay/ball.hpp"

namespace orivane::lib {
namespace {

void apply_store_limits(config::Settings& settings) {
  settings.dock_icon_size = std::clamp<std::uint32_t>(settings.dock_icon_size, 32, 72);
  settings.dock_bottom_gap = std::min<std::uint32_t>(settings.dock_bottom_gap, 160);
  settings.frost_blur = std::min<std::uint32_t>(settings.frost_blur, 100);
}

// The logon entry follows the setting; a failed query only ever turns it on.
void follow_launch_at_startup(webshell::Autostart& autostart, bool wanted) {
  if (autostart.is_enabled() == wanted) return;
  if (wanted) {
    autostart.enable();
  } else {
    autostart.disable();
  }
}

}  // namespace

commands::CommandOutcome update_settings(commands::CommandCall& call) {
  const Desktop desktop = desktop_of(call.app);
  auto settings = config::read_settings_arg(call.args.json("settings"));
  if (!settings)
    return core::Error{0, "invalid args `settings` for command `update_settings`: " + settings.error().message};
  const bool test_mode = desktop.state.test_mode;
  bool old_hide = false;
  bool launch_at_startup = false;
  bool new_hide = false;
  bool ball_changed = false;
  {
    std::lock_guard guard(desktop.state.main.mutex);
    auto& stored = desktop.state.main.value.config.settings;
    old_hide = stored.hide_desktop_icons;
    ball_changed = settings->show_ball != stored.show_ball;
    if (test_mode) {
      settings->hide_desktop_icons = false;
      settings->launch_at_startup = false;
    }
    config::normalize_settings(*settings, stored.pie_hotkey);
    config::clamp_liquid_params(settings->liquid);
    apply_store_limits(*settings);
    stored = std::move(*settings);
    launch_at_startup = stored.launch_at_startup;
    new_hide = stored.hide_desktop_icons;
  }
  if (!test_mode) follow_launch_at_startup(call.app.autostart(), launch_at_startup);
  if (new_hide != old_hide) hide_desktop_icons_if_set(desktop);  // nothing in test mode
  if (ball_changed) call.app.spawn_blocking([desktop] { overlay::show_ball_window(desktop); });
  desktop.state.dirty = true;
  broadcast_state(desktop);
  return boost::json::value(nullptr);
}

commands::CommandOutcome update_widget(commands::CommandCall& call) {
  const Desktop desktop = desktop_of(call.app);
  auto widget = config::read_widget_arg(call.args.json("widget"));
  if (!widget) return core::Error{0, "invalid args `widget` for command `update_widget`: " + widget.error().message};
  {
    std::lock_guard guard(desktop.state.main.mutex);
    auto& widgets = desktop.state.main.value.config.widgets;
    const auto found = std::find_if(widgets.begin(), widgets.end(),
                                    [&](const config::Widget& stored) { return stored.id == widget->id; });
    if (found != widgets.end()) {
      found->id = widget->id;
      found->monitor = widget->monitor;
      found->x = widget->x;
      found->y = widget->y;
      found->style = widget->style;
    }
  }
  desktop.state.dirty = true;
  broadcast_state(desktop);
  return boost::json::value(nullptr);
}

}  // namespace orivane::lib
