#pragma once
// The window layer of a desktop with the settings, state and fence commands, a counted broadcast and the
// settings follow-up worker at hand, so a test can wait for what the native side does after a change.

#include <gtest/gtest.h>

#include <boost/json.hpp>

#include "core/json/json.hpp"
#include "fences/fence_commands.hpp"
#include "settings/settings_commands.hpp"
#include "state/state_commands.hpp"
#include "support/command_call.hpp"
#include "window_layer/layer_fixture.hpp"

namespace orivane::testing {

enum class Mode { test, normal };

struct SettingsDesk : LayerFixture {
  explicit SettingsDesk(Mode mode = Mode::test) : LayerFixture(mode == Mode::test) {
    EXPECT_TRUE(settings::register_settings_commands(*table, counted, follow_up).ok());
    EXPECT_TRUE(state::register_state_commands(*table, counted).ok());
    EXPECT_TRUE(fences::register_fence_commands(*table, counted, [](std::string_view) { return std::nullopt; }).ok());
  }

  // A whole settings record: the stored one with `changes` laid over it.
  json::value update(const json::object& changes) {
    auto record = json::parse(core::json::write_text(config().settings, core::json::Layout::compact)).as_object();
    for (const auto& [key, value] : changes) record[key] = value;
    const auto answer = call("update_settings", json::serialize(json::object{{"settings", record}}));
    return answer;
  }
  json::value call(const std::string& name, std::string_view args = "{}") {
    return call_command(table, app, name, args, "settings");
  }
  config::Config config() {
    return state.main.with([](const state::MainState& main) { return main.config; });
  }

  int broadcasts = 0;
  state::Desktop counted{app, state, world.platform(), [this] { ++broadcasts; }};
  std::shared_ptr<settings::SettingsFollowUp> follow_up = settings::SettingsFollowUp::make(counted);
  std::shared_ptr<commands::CommandTable> table = std::make_shared<commands::CommandTable>();
};

}  // namespace orivane::testing
