#include "state/snapshot/state_snapshot.hpp"

#include <gtest/gtest.h>

#include <boost/json/parse.hpp>
#include <functional>

#include "support/sim_world.hpp"
#include "webshell/bridge/protocol.hpp"

namespace orivane::testing {
namespace {

// The live state on a fresh world, edited as the commands do, under the main lock.
struct Desk {
  SimWorld world;
  state::AppState state{"C:\\data", config::default_config(), true};

  void edit(const std::function<void(state::MainState&)>& change) {
    state.main.with([&](state::MainState& main) { change(main); });
  }
  void add_item(const std::string& path, const std::string& name) {
    edit([&](state::MainState& main) {
      main.items[core::winpath::path_id(path)] =
          scanner::DesktopItem{.id = core::winpath::path_id(path), .path = path, .name = name, .kind = "file"};
    });
  }
  config::Config config() {
    return state.main.with([](const state::MainState& main) { return main.config; });
  }
};

boost::json::object state_of(Desk& desk) {
  return boost::json::parse(state::state_text(desk.state, desk.world.platform())).as_object();
}

// The snapshot is written straight from the live state, so what it leaves out or recomputes is checked on the
// text itself: spaces without their fences, the pins' `missing` asked afresh, items in name order.
TEST(StateSnapshot, WritesTheLiveStateAsPagesExpectIt) {
  Desk desk;
  desk.world.put("C:\\Tools\\here.exe", "MZ");
  desk.add_item("C:\\Users\\user\\Desktop\\b.txt", "b.txt");
  desk.add_item("C:\\Users\\user\\Desktop\\C.txt", "C.txt");
  desk.add_item("C:\\Users\\user\\Desktop\\a.txt", "a.txt");
  desk.edit([](state::MainState& main) {
    main.config.pins = {{.id = "p1", .target = "C:\\Tools\\here.exe", .missing = true},
                        {.id = "p2", .target = "C:\\Tools\\gone.exe", .missing = false}};
    config::Space space;
    space.id = "work";
    space.fences = {config::default_fence()};
    space.pins = {{.id = "p3", .target = "C:\\Tools\\gone.exe", .missing = false}};
    main.config.spaces = {space};
    main.ready = true;
  });

  const auto state = state_of(desk);
  std::vector<std::string> keys;
  for (const auto& member : state) keys.emplace_back(member.key());
  EXPECT_EQ(keys, (std::vector<std::string>{"config", "items", "monitors", "categories", "wallpaper", "ready",
                                            "canSyncDesktop"}));
  const auto& config = state.at("config").as_object();
  const auto& pins = config.at("pins").as_array();
  ASSERT_EQ(pins.size(), 2u);
  EXPECT_EQ(pins[0].at("missing"), false);
  EXPECT_EQ(pins[1].at("missing"), true);
  const auto& space = config.at("spaces").as_array().at(0).as_object();
  EXPECT_TRUE(space.at("fences").as_array().empty());
  EXPECT_EQ(space.at("pins").as_array().at(0).at("missing"), false) << "only the top-level pins are asked again";
  std::vector<std::string> names;
  for (const auto& item : state.at("items").as_array()) names.emplace_back(item.at("name").as_string());
  EXPECT_EQ(names, (std::vector<std::string>{"C.txt", "a.txt", "b.txt"}));
  EXPECT_EQ(state.at("ready"), true);

  auto stored = desk.config();
  EXPECT_EQ(stored.spaces.at(0).fences.size(), 1u) << "the live state keeps what the snapshot leaves out";
  EXPECT_TRUE(stored.pins.at(0).missing);
}

// The broadcast writes each state into the room of the last: a smaller state must not carry the tail of a larger
// one, and the event message must carry what a parsed payload would.
TEST(StateSnapshot, AKeptWriterGivesEachStateAsAFreshOne) {
  Desk desk;
  for (int i = 0; i < 50; ++i) {
    desk.add_item("C:\\Users\\user\\Desktop\\f" + std::to_string(i) + ".txt", "f" + std::to_string(i) + ".txt");
  }
  core::json::Writer kept;
  state::write_state(kept, desk.state, desk.world.platform());
  desk.edit([](state::MainState& main) { main.items.clear(); });
  state::write_state(kept, desk.state, desk.world.platform());
  const std::string fresh = state::state_text(desk.state, desk.world.platform());
  EXPECT_EQ(kept.text(), fresh);
  EXPECT_EQ(boost::json::parse(webshell::bridge::write_event_json("state", kept.text())),
            boost::json::parse(webshell::bridge::write_event("state", boost::json::parse(fresh))));
}

}  // namespace
}  // namespace orivane::testing
