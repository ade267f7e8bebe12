/*
 * Plays keys into the simulated world and checks what the program and its relay, a second process
 * with its own keyboard hook, make of them. The tests work through the world's shared state: they
 * append strokes to input.queue, find the processes in input.hooks and read injected keys from
 * input.sent. Started must be built before RunningApp, since it writes the configuration and puts
 * the desktop in the foreground. Both tests wait for the two hooks before they act.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "page_connection.hpp"
#include "platform/sim/adoption.hpp"
#include "running_app.hpp"
#include "support/sim_world.hpp"

namespace orivane {
namespace {

namespace json = boost::json;
using testing_support::eventually;
using testing_support::PageConnection;
using testing_support::RunningApp;
using testing_support::TempFolder;

std::vector<std::int64_t> keyboard_hook_pids(testing::SimWorld& sim) {
  std::vector<std::int64_t> pids;
  const auto state = sim.state();
  const auto* input = state.if_contains("input");
  if (input == nullptr || !input->as_object().contains("hooks")) return pids;
  for (const auto& hook : input->as_object().at("hooks").as_array()) {
    if (hook.at("kind") == "keyboard") pids.push_back(hook.at("pid").as_int64());
  }
  return pids;
}

// The program's hook and its relay's: the program installs first.
std::pair<std::int64_t, std::int64_t> program_and_relay(testing::SimWorld& sim) {
  // Each poll overwrites the list. If the two hooks never appear, the pair is 0 and 0, which
  // callers must reject before they use either pid.
  std::vector<std::int64_t> pids;
  EXPECT_TRUE(eventually([&] { return (pids = keyboard_hook_pids(sim)).size() == 2; })) << json::serialize(sim.state());
  return pids.size() == 2 ? std::pair(pids[0], pids[1]) : std::pair<std::int64_t, std::int64_t>(0, 0);
}

// In each pair, true means release: {164, false}, {164, true} presses and releases the left Alt
// key. Strokes already queued stay ahead of the new ones.
void type(testing::SimWorld& sim, const std::vector<std::pair<int, bool>>& keys) {
  sim.edit([&](json::object& state) {
    auto& input = state["input"].is_object() ? state["input"].as_object() : state["input"].emplace_object();
    if (!input["queue"].is_array()) input["queue"].emplace_array();
    for (const auto& [vk, up] : keys) input["queue"].as_array().push_back(json::object{{"key", vk}, {"up", up}});
  });
}

std::uint64_t desktop_list_view(testing::SimWorld& sim) {
  const auto state = sim.state();
  for (const auto& window : state.at("windows").as_array()) {
    if (window.at("class") == "SysListView32") return static_cast<std::uint64_t>(window.at("handle").as_int64());
  }
  return 0;
}

std::string read_log(const std::filesystem::path& data) {
  std::ifstream file(data / "orivane.log");
  return {std::istreambuf_iterator<char>(file), {}};
}

struct Started {
  testing::SimWorld sim;
  TempFolder scratch;
  std::filesystem::path data = scratch / "data";
  Started() {
    // Comes before the program starts, so that a relay outliving its parent can still be waited
    // for with wait_for_adopted.
    platform::sim::adopt_orphaned_descendants();
    std::filesystem::create_directories(data);
    // A second space, so that Ctrl+Alt+2 has one to switch to.
    std::ofstream(data / "config.json") << R"({"version": 3, "spaces": [
      {"id": "system", "name": "系统", "path": "", "color": "#6b7390", "syncSystem": false, "ownDock": true},
      {"id": "space-work", "name": "工作", "path": "C:\\Spaces\\Work", "color": "#3d6bff", "syncSystem": false,
       "ownDock": false}]})";
    const std::uint64_t view = desktop_list_view(sim);
    sim.edit([&](json::object& state) { state["foreground"] = view; });
  }
};

// A bare Alt on the desktop reaches the pages as "toggle-collection", Ctrl+Alt+2 switches to the second space, no key
// stays held, and the relay ends with 0 when the program ends.
TEST(InputProcess, BareAltSpaceKeyAndRelayEndingWithTheProgram) {
  Started run;
  RunningApp app(run.sim.root(), run.data, run.scratch);
  app.wait_for_line("orivane: page overlay-0 ");
  const auto [program, relay] = program_and_relay(run.sim);
  ASSERT_NE(relay, 0);

  PageConnection overlay(app.port(), app.token(), "overlay-0");
  type(run.sim, {{164, false}, {164, true}});
  // Null is the payload expected here; an event that never comes makes take_event throw instead.
  EXPECT_TRUE(overlay.take_event("toggle-collection").is_null());

  // Typed at the control page, as a person would.
  EXPECT_EQ(app.post_control("/shell/input/keys?steps=162.down,164.down,50.down,50.up,164.up,162.up").status, 200u);
  const auto refused = app.post_control("/shell/input/key?vk=300&up=false");
  EXPECT_EQ(refused.status, 400u);
  EXPECT_EQ(refused.body, "key is outside 1-255");
  EXPECT_EQ(app.post_control("/shell/input/keys?steps=50.sideways").status, 400u);
  EXPECT_EQ(overlay.take_event("space-switched").as_object().at("id"), "space-work") << read_log(run.data);
  // Both lists are checked in one snapshot, since an empty queue alone could still leave a key
  // held down.
  EXPECT_TRUE(eventually([&] {
    const auto state = run.sim.state();
    return state.at("input").at("queue").as_array().empty() && state.at("input").at("held").as_array().empty();
  })) << json::serialize(run.sim.state());
  // The bare Alt's key-up was swallowed and handed back behind the unassigned key.
  const auto state = run.sim.state();
  const auto& sent = state.at("input").at("sent").as_array();
  ASSERT_FALSE(sent.empty());
  // The whole array is compared, so the first injection must be exactly these three steps in this
  // order: 0xE8 down, 0xE8 up, 164 up.
  EXPECT_EQ(sent.front().at("steps"),
            (json::array{json::object{{"key", 0xE8}, {"up", false}}, json::object{{"key", 0xE8}, {"up", true}},
                         json::object{{"key", 164}, {"up", true}}}));

  app.terminate();
  EXPECT_EQ(platform::sim::wait_for_adopted(static_cast<std::uint32_t>(relay), std::chrono::seconds(20)), 0);
}

TEST(InputProcess, RelayEndsWithZeroAfterTheProgramIsKilled) {
  Started run;
  RunningApp app(run.sim.root(), run.data, run.scratch);
  const auto [program, relay] = program_and_relay(run.sim);
  // Also guards the kill below: given a pid of 0, it would signal the whole process group, this
  // test included.
  ASSERT_NE(relay, 0);
  // SIGKILL cannot be caught, so the program has no chance to tell the relay, which must notice
  // the end by itself.
  std::system(("kill -KILL " + std::to_string(program)).c_str());
  EXPECT_EQ(platform::sim::wait_for_adopted(static_cast<std::uint32_t>(relay), std::chrono::seconds(20)), 0);
}

}  // namespace
}  // namespace orivane
