#include "pins/pin_commands.hpp"

#include <mutex>

#include "commands/bodies.hpp"
#include "core/json/json.hpp"
#include "core/text.hpp"
#include "pins/pin_icons.hpp"
#include "pins/pin_rules.hpp"
#include "windows_rules/launch_target.hpp"

namespace orivane::pins {
namespace {

using commands::CommandCall;
using commands::CommandOutcome;

boost::json::value pin_value(const config::Pin& pin) { return core::json::write_value(pin); }

LaunchTargetTest launch_test(platform::Platform& platform) {
  return [&platform](std::string_view target) {
    return windows_rules::is_launch_target(platform.files, platform.shell, target);
  };
}

// A shortcut starts its own target; a shortcut that cannot be read is compared as the file it is.
FollowShortcut follow_shortcuts(platform::Platform& platform) {
  return [&platform](std::string_view target) -> StartedProgram {
    if (core::to_lower(target).ends_with(".lnk")) {
      if (auto link = platform.shell.read_shortcut(target); link && !core::trim(link->target).empty()) {
        return {std::move(link->target), std::move(link->arguments)};
      }
    }
    return {std::string(target), ""};
  };
}

// Marks the change and tells every window, after the main lock was released.
void commit(const state::Desktop& desktop) {
  desktop.state.dirty = true;
  desktop.broadcast_state();
}

CommandOutcome add_pin_command(const state::Desktop& desktop, CommandCall& call) {
  const auto& args = call.args;
  auto added = desktop.state.main.with([&](state::MainState& main) -> PinAddition {
    PinSource source;
    if (const auto item_id = args.optional_text("itemId")) {
      const auto item = main.items.find(*item_id);
      if (item == main.items.end()) return {core::user_error("该图标已不在桌面上，请刷新后重试")};
      source = {item->second.path, item->second.name, item->second.icon};
    } else if (const auto path = args.optional_text("path")) {
      source = {*path, default_pin_name(*path), std::nullopt};
    } else {
      return {core::user_error("没有指定要添加的程序")};
    }
    return add_pin_to(
        main.config.pins,
        {std::move(source), args.optional_text("name"), args.optional_text("args"), args.optional_index("index")},
        launch_test(desktop.platform), follow_shortcuts(desktop.platform));
  });
  // The dock shows the tile that is already there, whichever window asked.
  if (added.already_there) desktop.app.emit_all("pin-exists", boost::json::value(*added.already_there));
  if (!added.pin) return added.pin.error();
  const config::Pin& pin = *added.pin;
  if (!pin.icon) queue_pin_icons(desktop.state, desktop.platform.files, {pin});
  commit(desktop);
  return pin_value(pin);
}

CommandOutcome update_pin_command(const state::Desktop& desktop, CommandCall& call) {
  const auto& args = call.args;
  core::Result<UpdatedPin> updated = core::Error{};
  desktop.state.main.with([&](auto& main) {
    updated =
        apply_pin_update(main.config.pins, {args.text("id"), args.text("name"), args.text("target"), args.text("args")},
                         launch_test(desktop.platform));
  });
  if (!updated) return updated.error();
  if (updated->target_changed) queue_pin_icons(desktop.state, desktop.platform.files, {updated->pin});
  commit(desktop);
  return pin_value(updated->pin);
}

}  // namespace

core::Result<void> register_pin_commands(commands::CommandTable& table, const state::Desktop& desktop) {
  return commands::add_bodies(
      table, {{"add_pin", [desktop](CommandCall& call) { return add_pin_command(desktop, call); }},
              {"update_pin", [desktop](CommandCall& call) { return update_pin_command(desktop, call); }},
              {"remove_pin",
               [desktop](CommandCall& call) -> CommandOutcome {
                 desktop.state.main.with([&](auto& main) { remove_pin(main.config.pins, call.args.text("id")); });
                 commit(desktop);
                 return boost::json::value(nullptr);
               }},
              {"reorder_pins", [desktop](CommandCall& call) -> CommandOutcome {
                 desktop.state.main.with([&](auto& main) { reorder_pins(main.config.pins, call.args.texts("ids")); });
                 commit(desktop);
                 return boost::json::value(nullptr);
               }}});
}

}  // namespace orivane::pins
