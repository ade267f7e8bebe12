#include "pins/pin_commands.hpp"

#include <map>
#include <mutex>
#include <string>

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

// What the disk and the shell say of the targets a pin change meets: asked while the change is tried on a copy of
// the pins, before the main lock, then given from memory when the change is made under the lock, so that a target on
// a hung network drive never holds the lock. A target only the second run meets (a pin added in between) cannot be
// launched and starts itself.
class TargetAnswers {
 public:
  explicit TargetAnswers(platform::Platform& platform) : m_platform(platform) {}

  void stop_asking() { m_asking = false; }

  LaunchTargetTest launch_test() {
    return [this](std::string_view target) {
      return remembered(m_launchable, target, false,
                        [&] { return windows_rules::is_launch_target(m_platform.files, m_platform.shell, target); });
    };
  }

  // A shortcut starts its own target; a shortcut that cannot be read is compared as the file it is.
  FollowShortcut follow_shortcuts() {
    return [this](std::string_view target) {
      return remembered(m_started, target, StartedProgram{std::string(target), ""}, [&] { return follow(target); });
    };
  }

 private:
  template <typename Answer, typename Ask>
  Answer remembered(std::map<std::string, Answer, std::less<>>& answers, std::string_view target, Answer unknown,
                    Ask ask) {
    if (const auto known = answers.find(target); known != answers.end()) return known->second;
    if (!m_asking) return unknown;
    return answers[std::string(target)] = ask();
  }

  StartedProgram follow(std::string_view target) {
    if (core::to_lower(target).ends_with(".lnk")) {
      if (auto link = m_platform.shell.read_shortcut(target); link && !core::trim(link->target).empty()) {
        return {std::move(link->target), std::move(link->arguments)};
      }
    }
    return {std::string(target), ""};
  }

  platform::Platform& m_platform;
  bool m_asking = true;
  std::map<std::string, bool, std::less<>> m_launchable;
  std::map<std::string, StartedProgram, std::less<>> m_started;
};

// Runs `change` on a copy of the pins with the platform asked, then on the live pins under the main lock with the
// answers remembered.
template <typename Change>
auto change_pins(const state::Desktop& desktop, Change change) {
  TargetAnswers answers(desktop.platform);
  auto trial = desktop.state.main.with([](const state::MainState& main) { return main.config.pins; });
  (void)change(trial, answers);
  answers.stop_asking();
  return desktop.state.main.with([&](state::MainState& main) { return change(main.config.pins, answers); });
}

// Marks the change and tells every window, after the main lock was released.
void commit(const state::Desktop& desktop) {
  desktop.state.dirty = true;
  desktop.broadcast_state();
}

CommandOutcome add_pin_command(const state::Desktop& desktop, CommandCall& call) {
  const auto& args = call.args;
  auto source = desktop.state.main.with([&](const state::MainState& main) -> core::Result<PinSource> {
    if (const auto item_id = args.optional_text("itemId")) {
      const auto item = main.items.find(*item_id);
      if (item == main.items.end()) return core::user_error("该图标已不在桌面上，请刷新后重试");
      return PinSource{item->second.path, item->second.name, item->second.icon};
    }
    if (const auto path = args.optional_text("path")) return PinSource{*path, default_pin_name(*path), std::nullopt};
    return core::user_error("没有指定要添加的程序");
  });
  if (!source) return source.error();
  const NewPin request{std::move(*source), args.optional_text("name"), args.optional_text("args"),
                       args.optional_index("index")};
  auto added = change_pins(desktop, [&](std::vector<config::Pin>& pins, TargetAnswers& answers) {
    return add_pin_to(pins, request, answers.launch_test(), answers.follow_shortcuts());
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
  const core::Result<UpdatedPin> updated =
      change_pins(desktop, [&](std::vector<config::Pin>& pins, TargetAnswers& answers) {
        return apply_pin_update(pins, {args.text("id"), args.text("name"), args.text("target"), args.text("args")},
                                answers.launch_test());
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
