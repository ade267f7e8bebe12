/*
 * Carries out the pages' configuration commands and registers them in the command table. A body
 * reads its arguments, changes the record under the main lock, and lays out the monitors again in
 * the same locked step if the room for fences may have changed. Work that follows a change, such
 * as the follow-up request and the broadcast, comes after the lock is released. Monitors are
 * copied out beforehand, so their lock is not held together with the main one here.
 */
#include "settings/settings_commands.hpp"

#include <algorithm>
#include <mutex>

#include "commands/bodies.hpp"
#include "config/json_form.hpp"
#include "config/normalize.hpp"
#include "core/id.hpp"
#include "input/input_app.hpp"
#include "input/input_flags.hpp"
#include "scanner/placement.hpp"
#include "settings/follow_up.hpp"
#include "state/status_card.hpp"
#include "switcher/switcher_app.hpp"

namespace orivane::settings {
namespace {

void apply_store_limits(config::Settings& settings) {
  // Out-of-range values are pulled to the nearest limit rather than refused: an icon size of 20
  // becomes 32 and 100 becomes 72. The gap and the blur are unsigned and may be 0, so they need
  // only an upper limit.
  settings.dock_icon_size = std::clamp<std::uint32_t>(settings.dock_icon_size, 32, 72);
  settings.dock_bottom_gap = std::min<std::uint32_t>(settings.dock_bottom_gap, 160);
  settings.frost_blur = std::min<std::uint32_t>(settings.frost_blur, 100);
}

using commands::CommandCall;
using commands::CommandOutcome;
using state::Desktop;

const boost::json::value null_value = nullptr;

// The caller changed the record under the main lock and released it.
CommandOutcome commit(const Desktop& desktop) {
  // The flag is set before the broadcast, and both come only after the change is complete in the
  // record.
  desktop.state.dirty = true;
  desktop.broadcast_state();
  return null_value;
}

CommandOutcome update_settings(const Desktop& desktop, SettingsFollowUp& follow_up, CommandCall& call) {
  auto settings = config::read_settings_arg(call.args.json("settings"));
  if (!settings)
    return core::user_error("invalid args `settings` for command `update_settings`: " + settings.error().message);
  const bool test_mode = desktop.state.test_mode;
  std::vector<scanner::MonitorInfo> monitors;
  desktop.state.monitors.with([&](const auto& all) { monitors = all; });
  SettingsFollowUp::Followed before;
  // The old values are read in the same locked step that overwrites them, so no other change can
  // slip in between and leave `before` describing a state that was not the one replaced.
  desktop.state.main.with([&](auto& main) {
    auto& stored = main.config.settings;
    before = {.show_ball = stored.show_ball, .hide_desktop_icons = stored.hide_desktop_icons};
    // In test mode both values are stored as false whatever the page sent, so the record itself
    // never asks for hidden icons or a logon entry through this command.
    if (test_mode) {
      settings->hide_desktop_icons = false;
      settings->launch_at_startup = false;
    }
    // Normalising needs the hot key still in the record, so it must run before the move below
    // replaces it. The store limits come last and therefore hold for what is stored, whatever the
    // earlier steps produced.
    config::normalize_settings(*settings, stored.pie_hotkey);
    config::clamp_liquid_params(settings->liquid);
    apply_store_limits(*settings);
    // From here on `settings` is moved from; the steps after this must use `stored`.
    stored = std::move(*settings);
    // The icon size and the dock's place and size change the room the fences have.
    scanner::lay_out_monitors(main.config, monitors);
    input::apply_input_settings(stored);  // the hot-key flags are plain atomics: they follow at once
  });
  // Requested outside the main lock, because the follow-up's run takes that lock itself to read
  // the new settings.
  follow_up.request(before);
  desktop.state.pie.hotkey_applied.notify(input::shared_input_flags().pie_hotkey_word);
  switcher::apply_switcher_setting(desktop);
  return commit(desktop);
}

CommandOutcome update_widget(const Desktop& desktop, CommandCall& call) {
  auto widget = config::read_widget_arg(call.args.json("widget"));
  if (!widget) return core::user_error("invalid args `widget` for command `update_widget`: " + widget.error().message);
  const std::vector<scanner::MonitorInfo> monitors = desktop.state.monitors.copy();
  desktop.state.main.with([&](state::MainState& main) {
    auto& widgets = main.config.widgets;
    // An id that matches no stored widget adds nothing and is no error: the layout and the
    // broadcast still happen and the page gets null.
    const auto found = std::find_if(widgets.begin(), widgets.end(),
                                    [&](const config::Widget& stored) { return stored.id == widget->id; });
    if (found != widgets.end()) {
      // The fields are copied one by one, so whatever else the page sent, such as a different
      // kind, does not reach the stored widget.
      found->id = widget->id;
      found->monitor = widget->monitor;
      found->x = widget->x;
      found->y = widget->y;
      found->style = widget->style;
    }
    // A widget is an obstacle the program's fences keep clear of.
    scanner::lay_out_monitors(main.config, monitors);
  });
  return commit(desktop);
}

CommandOutcome set_theme(const Desktop& desktop, CommandCall& call) {
  // Any other name is answered with null as well, but leaves the record alone and skips the dirty
  // flag and the broadcast.
  if (call.args.text("theme") != "minimal") return null_value;  // the one theme the pages offer
  desktop.state.main.with([&](auto& main) { main.config.theme = "minimal"; });
  return commit(desktop);
}

CommandOutcome reset_learned(const Desktop& desktop, CommandCall&) {
  desktop.state.main.with([&](auto& main) { main.config.learned.clear(); });
  return commit(desktop);
}

CommandOutcome set_desktop_status(const Desktop& desktop, CommandCall& call) {
  const bool on = call.args.boolean("on");
  const std::vector<scanner::MonitorInfo> monitors = desktop.state.monitors.copy();
  const scanner::MonitorInfo* primary = scanner::primary_monitor(monitors);
  // This check comes before `on` is looked at, so without a primary monitor switching the status
  // off fails too and the setting keeps its value.
  if (primary == nullptr) return core::user_error("尚未检测到显示器，请稍后重试");
  desktop.state.main.with([&](state::MainState& main) {
    auto& config = main.config;
    const bool exists = std::any_of(config.widgets.begin(), config.widgets.end(), [](const config::Widget& widget) {
      return widget.kind == config::status_widget_kind;
    });
    // Switching on twice gives one card, since an existing one is reused where it stands.
    // Switching off only clears the setting below; the card stays in the widget list and keeps its
    // place for the next time.
    if (on && !exists) {
      config::Widget card;
      card.id = core::new_id("status");
      card.kind = config::status_widget_kind;
      card.monitor = primary->name;
      // The card starts 340 in from the right edge of the work area, but never left of its left
      // edge. With x 0 and width 1920 that gives 1580; with width 300 the difference is -40 and
      // the card goes to 0.
      card.x = std::max(primary->work.x + primary->work.w - 340, primary->work.x);
      card.y = primary->work.y + 24;
      config.widgets.push_back(std::move(card));
    }
    config.settings.show_desktop_status = on;
    // The card is an obstacle the program's fences keep clear of.
    scanner::lay_out_monitors(config, monitors);
  });
  state::refresh_status_card_flag(desktop.state);
  return commit(desktop);
}

// Record arguments are checked by the configuration's own readers; the bodies read the checked value again.
template <auto reader>
commands::RecordReader checked_by() {
  // The reader is a template argument, so the lambda captures nothing. The value read is used only
  // for the check, and the original JSON is passed on.
  return [](const boost::json::value& value) -> core::Result<boost::json::value> {
    if (auto read = reader(value); !read) return read.error();
    return value;
  };
}

}  // namespace

core::Result<void> register_settings_commands(commands::CommandTable& table, const Desktop& desktop,
                                              std::shared_ptr<SettingsFollowUp> follow_up) {
  table.add_record_reader("Settings", checked_by<&config::read_settings_arg>());
  table.add_record_reader("Widget", checked_by<&config::read_widget_arg>());
  // Each handler holds its own copy of the desktop, as it runs after this function and its
  // reference parameter are gone.
  const auto bound = [desktop](CommandOutcome (*body)(const Desktop&, CommandCall&)) {
    return [desktop, body](CommandCall& call) { return body(desktop, call); };
  };
  // This body needs the worker as well and so does not fit `bound`; its shared pointer keeps the
  // follow-up alive as long as the handler exists.
  auto settings_body = [desktop, follow_up](CommandCall& call) { return update_settings(desktop, *follow_up, call); };
  return commands::add_bodies(table, {{"update_settings", std::move(settings_body)},
                                      {"update_widget", bound(update_widget)},
                                      {"set_theme", bound(set_theme)},
                                      {"reset_learned", bound(reset_learned)},
                                      {"set_desktop_status", bound(set_desktop_status)}});
}

core::Result<void> register_settings_commands(commands::CommandTable& table, const Desktop& desktop) {
  return register_settings_commands(table, desktop, SettingsFollowUp::make(desktop));
}

}  // namespace orivane::settings
