#include "items/item_commands.hpp"

#include <mutex>

#include "commands/bodies.hpp"
#include "items/launch.hpp"
#include "items/rename.hpp"
#include "webshell/app.hpp"

namespace orivane::items {
namespace {

using commands::CommandCall;
using commands::CommandOutcome;

const boost::json::value null_value(nullptr);

std::optional<std::string> item_path(state::AppState& state, const std::string& id) {
  return state.main.with([&](const state::MainState& main) -> std::optional<std::string> {
    const auto found = main.items.find(id);
    if (found == main.items.end()) return std::nullopt;
    return found->second.path;
  });
}

std::optional<config::Pin> find_pin(state::AppState& state, const std::string& id) {
  return state.main.with([&](const state::MainState& main) -> std::optional<config::Pin> {
    for (const auto& pin : main.config.pins) {
      if (pin.id == id) return pin;
    }
    return std::nullopt;
  });
}

CommandOutcome as_outcome(core::Result<void> launched) {
  if (!launched) return launched.error();
  return null_value;
}

}  // namespace

core::Result<void> register_item_commands(commands::CommandTable& table, const state::Desktop& desktop) {
  return commands::add_bodies(
      table, {{"launch_item",
               [desktop](CommandCall& call) -> CommandOutcome {
                 const auto path = item_path(desktop.state, call.args.text("id"));
                 if (!path) return core::user_error("该图标已不在桌面上，请刷新后重试");
                 return as_outcome(launch_target_body(desktop.platform, *path));
               }},
              {"launch_pin",
               [desktop](CommandCall& call) -> CommandOutcome {
                 const auto pin = find_pin(desktop.state, call.args.text("id"));
                 if (!pin) return core::user_error("该常用软件已被移除");
                 return as_outcome(launch_pin_body(desktop.platform, pin->target, pin->args));
               }},
              {"item_action",
               [desktop](CommandCall& call) -> CommandOutcome {
                 // Asynchronous: the action runs on the blocking pool, which shutdown joins, and its failure
                 // is the answer.
                 const auto path = item_path(desktop.state, call.args.text("id"));
                 if (!path) return null_value;
                 return as_outcome(run_item_action(desktop.platform, call.args.text("action"), *path));
               }},
              {"rename_item",
               [desktop](CommandCall& call) -> CommandOutcome {
                 auto renamed = rename_item(desktop, call.args.text("id"), call.args.text("name"));
                 if (!renamed) return renamed.error();
                 return null_value;
               }},
              {"pick_launch_target", [](CommandCall& call) -> CommandOutcome {
                 webshell::DialogRequest request{
                     .kind = webshell::DialogKind::open_file,
                     .title = "选择程序或快捷方式",
                     .filters = {{"程序和快捷方式", {"exe", "lnk", "url", "bat", "cmd", "msc", "appref-ms"}},
                                 {"所有文件", {"*"}}},
                     .owner_label = call.window_label};
                 const auto chosen = call.app.dialogs().choose_path(std::move(request));
                 if (!chosen) return chosen.error();
                 if (!*chosen) return null_value;
                 return boost::json::value(**chosen);
               }}});
}

}  // namespace orivane::items
