#pragma once
// A desktop application without windows for the command tests: a simulated world, the application state
// on it, the item, pin and fence commands in a table, and a way to call them as a page does.

#include <future>
#include <string>
#include <thread>

#include "fences/fence_commands.hpp"
#include "items/item_commands.hpp"
#include "pins/pin_commands.hpp"
#include "state/app_state.hpp"
#include "support/command_call.hpp"
#include "support/sim_world.hpp"

namespace orivane::testing {

struct DeskFixture {
  SimWorld world;
  state::AppState state{"C:\\data", config::default_config(), true};
  int broadcasts = 0;
  std::optional<platform::WindowHandle> overlay_window;
  webshell::Application app{{.announce = [](std::string_view) {}}};
  state::Desktop desktop{app, state, world.platform(), [this] { ++broadcasts; }};
  std::shared_ptr<commands::CommandTable> table = std::make_shared<commands::CommandTable>();

  DeskFixture() {
    world.put("C:\\data\\keep.txt", "");
    EXPECT_TRUE(items::register_item_commands(*table, desktop).ok());
    EXPECT_TRUE(pins::register_pin_commands(*table, desktop).ok());
    EXPECT_TRUE(
        fences::register_fence_commands(*table, desktop, [this](std::string_view) { return overlay_window; }).ok());
  }

  // The answer: the value when resolved, or {"error": text} when rejected.
  boost::json::value call(const std::string& name, std::string_view args = "{}") {
    return call_command(table, app, name, args);
  }

  config::Config config() {
    return state.main.with([](const state::MainState& main) { return main.config; });
  }
  void edit(const std::function<void(state::MainState&)>& change) { state.main.with(change); }
  void add_item(const std::string& path, const std::string& name) {
    edit([&](state::MainState& main) {
      main.items[core::winpath::path_id(path)] =
          scanner::DesktopItem{.id = core::winpath::path_id(path), .path = path, .name = name, .kind = "file"};
    });
  }
  // Answers the next open-file dialog with a path (or cancels it); keep the thread until the call returned.
  std::jthread answer_dialog(std::optional<std::string> path) {
    return std::jthread([this, path] {
      while (app.dialogs().pending().empty()) std::this_thread::yield();
      app.dialogs().answer(app.dialogs().pending().front().id, {path.has_value(), path.value_or("")});
    });
  }
};

inline boost::json::value rejected(std::string_view text) { return boost::json::object{{"error", text}}; }

}  // namespace orivane::testing
