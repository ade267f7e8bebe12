#pragma once
// The spaces of a desktop application without windows: a fresh simulated world with drive D:, the state in
// test mode with Windows following the spaces, the space commands in a table, and ways to call them as a page
// does and to read back the configuration, the world and the journal.

#include <gtest/gtest.h>

#include <boost/json.hpp>
#include <cstdlib>
#include <future>
#include <string>

#include "commands/dispatch.hpp"
#include "space_switch/space_commands.hpp"
#include "spaces/journal.hpp"
#include "spaces/space_edits.hpp"
#include "state/app_state.hpp"
#include "support/sim_world.hpp"

namespace orivane::testing {

inline constexpr const char* space_data_dir = "C:\\data";

class SpaceFixture : public ::testing::Test {
 protected:
  SpaceFixture() {
    ::setenv("ORIVANE_TEST_SPACES", "1", 1);
    world.edit([](boost::json::object& w) {
      w["drives"] = boost::json::parse(R"([
        {"letter": "C", "folder": "drives/c", "kind": "fixed", "label": "Windows"},
        {"letter": "D", "folder": "drives/d", "kind": "fixed", "label": "Data"}])");
      w["wallpaper"] = "C:\\Pictures\\home.png";
    });
    std::filesystem::create_directories(world.root() / "drives" / "d");
    world.put("C:\\data\\keep", "");
    world.put("C:\\Pictures\\home.png", "png");
    world.put("C:\\Pictures\\work.png", "png");
    state.main.with([](state::MainState& main) { main.config.system_desktop = SimWorld::desktop; });
    EXPECT_TRUE(space_switch::register_space_commands(*table, desktop).ok());
  }
  ~SpaceFixture() override { ::unsetenv("ORIVANE_TEST_SPACES"); }

  // The answer: the value when resolved, or {"error": text} when rejected.
  boost::json::value call(const std::string& name, const boost::json::object& args = {}) {
    auto answer = std::make_shared<std::promise<webshell::Reply>>();
    webshell::Invocation invocation{name, args, "overlay-0", webshell::Resolver(name, [answer](webshell::Reply reply) {
                                      answer->set_value(std::move(reply));
                                    })};
    EXPECT_TRUE(commands::dispatch_command(table, app, invocation)) << name;
    auto reply = answer->get_future().get();
    if (reply.kind == webshell::Reply::Kind::rejected) return boost::json::object{{"error", reply.value}};
    return reply.value;
  }
  std::string add(const std::string& name, const std::string& path, bool sync, bool own_dock, bool activate) {
    const auto id = call("add_space", {{"name", name},
                                       {"path", path},
                                       {"color", ""},
                                       {"syncSystem", sync},
                                       {"ownDock", own_dock},
                                       {"activate", activate}});
    EXPECT_TRUE(id.is_string()) << boost::json::serialize(id);
    return id.is_string() ? std::string(id.as_string()) : std::string();
  }
  boost::json::value switch_to(const std::string& id) { return call("switch_space", {{"id", id}}); }

  config::Config config() {
    return state.main.with([](const state::MainState& main) { return main.config; });
  }
  void edit(const std::function<void(config::Config&)>& change) {
    state.main.with([&](state::MainState& main) { change(main.config); });
  }
  std::string windows_desktop() { return std::string(world.state().at("known_folders").at("Desktop").as_string()); }
  std::string wallpaper() { return std::string(world.state().at("wallpaper").as_string()); }
  std::optional<spaces::Journal> journal_on_disk() {
    return spaces::read_recovery_journal(world.platform().files, space_data_dir);
  }
  void fail(const std::string& operation, int code = 5, const std::string& message = "Access is denied.") {
    world.edit([&](boost::json::object& w) {
      w["failures"].emplace_object()[operation] = {{"code", code}, {"message", message}};
    });
  }
  void heal() {
    world.edit([](boost::json::object& w) { w.erase("failures"); });
  }

  // A guard that ends at once: these tests look at the journal, not at a process outliving them.
  SimWorld world{platform::PlatformOptions{.self_executable = "/bin/true"}};
  state::AppState state{space_data_dir, config::default_config(), true};
  std::atomic<int> broadcasts{0};
  webshell::Application app{{.announce = [](std::string_view) {}}};
  state::Desktop desktop{app, state, world.platform(), [this] { ++broadcasts; }};
  std::shared_ptr<commands::CommandTable> table = std::make_shared<commands::CommandTable>();
};

inline boost::json::value rejected(std::string_view text) { return boost::json::object{{"error", text}}; }

}  // namespace orivane::testing
