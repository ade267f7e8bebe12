// The simulated world's keyboard: what a test or the control page queues, how the delivery records it, and what
// the hook's verdicts do to the key state.
#include <gtest/gtest.h>

#include <fstream>
#include <vector>

#include "core/stop.hpp"
#include "platform/sim/sim_input.hpp"
#include "platform/typing_panel.hpp"
#include "support/sim_world.hpp"

namespace orivane {
namespace {

namespace json = boost::json;

void queue(testing::SimWorld& sim, json::array events) {
  sim.edit([&](json::object& state) { state["input"] = json::object{{"queue", std::move(events)}}; });
}

TEST(SimInput, BadEventsAreDroppedWithTheirReasonAndTheRestDelivered) {
  testing::SimWorld sim;
  queue(sim, json::array{json::object{{"key", 300}}, json::object{{"key", "A"}}, json::object{{"mouse", "jump"}},
                         json::object{{"nothing", 1}}, 7, json::object{{"key", 65}, {"up", false}}});
  std::vector<std::uint32_t> seen;
  const platform::HookCallbacks callbacks{[&](const platform::KeyEvent& event) {
                                            seen.push_back(event.vk);
                                            return platform::Verdict::pass;
                                          },
                                          {}};
  EXPECT_EQ(platform::sim::deliver_queued_input(sim.platform().input, callbacks), 6u);
  EXPECT_EQ(seen, (std::vector<std::uint32_t>{65}));
  const auto delivered = sim.state().at("input").at("delivered").as_array();
  const char* reasons[] = {"key is outside 1-255", "key is not a number", "unknown mouse action",
                           "an event has a key or a mouse action", "an event is an object"};
  for (std::size_t i = 0; i < 5; ++i) {
    EXPECT_EQ(delivered[i].at("verdict"), "dropped") << i;
    EXPECT_EQ(delivered[i].at("reason"), reasons[i]) << i;
  }
  EXPECT_EQ(delivered[5].at("verdict"), "pass");
  EXPECT_TRUE(sim.platform().input.is_key_down(65));
}

TEST(SimInput, TheHookSeesTheStateBeforeEachEventAndOnlyPassedEventsChangeIt) {
  testing::SimWorld sim;
  queue(sim, json::array{json::object{{"key", 162}, {"up", false}}, json::object{{"key", 81}, {"up", false}},
                         json::object{{"mouse", "right"}, {"up", false}, {"x", 40}, {"y", 50}},
                         json::object{{"key", 81}, {"up", true}}});
  std::vector<bool> ctrl_seen;
  bool right_seen = false;
  auto& input = sim.platform().input;
  const platform::HookCallbacks callbacks{
      [&](const platform::KeyEvent& event) {
        ctrl_seen.push_back(input.is_key_down(17));
        return event.vk == 81 ? platform::Verdict::swallow : platform::Verdict::pass;
      },
      [&](const platform::MouseEvent& event) {
        right_seen = event.action == platform::MouseAction::right && event.point == platform::Point{40, 50};
      }};
  platform::sim::deliver_queued_input(input, callbacks);
  EXPECT_EQ(ctrl_seen, (std::vector<bool>{false, true, true}));
  EXPECT_TRUE(right_seen);
  EXPECT_TRUE(input.is_key_down(162));
  EXPECT_TRUE(input.is_key_down(17));   // the generic code follows the left or right key
  EXPECT_FALSE(input.is_key_down(81));  // swallowed
  EXPECT_TRUE(input.is_key_down(2));    // the right button, by its code
  EXPECT_TRUE(sim.platform().windows.is_button_down(platform::MouseButton::right));
  EXPECT_EQ(sim.platform().windows.cursor_position().value(), (platform::Point{40, 50}));
}

// The control page reads the record: a key the hook let pass carries the hook's reason, when it gave one.
TEST(SimInput, APassedKeyIsRecordedWithTheHooksReason) {
  testing::SimWorld sim;
  queue(sim, json::array{json::object{{"key", 81}, {"up", false}}, json::object{{"key", 65}, {"up", false}},
                         json::object{{"key", 66}, {"up", false}}});
  std::uint32_t last = 0;
  const platform::HookCallbacks callbacks{
      [&](const platform::KeyEvent& event) {
        last = event.vk;
        return event.vk == 66 ? platform::Verdict::swallow : platform::Verdict::pass;
      },
      {},
      {},
      {},
      [&] { return last == 81 ? std::string("the pie ignores its key") : std::string(); }};
  platform::sim::deliver_queued_input(sim.platform().input, callbacks);
  const auto delivered = sim.state().at("input").at("delivered").as_array();
  ASSERT_EQ(delivered.size(), 3u);
  EXPECT_EQ(delivered[0].at("why"), "the pie ignores its key");
  EXPECT_FALSE(delivered[1].as_object().contains("why")) << "no reason given, none written";
  EXPECT_FALSE(delivered[2].as_object().contains("why")) << "a swallowed key needs none";
}

TEST(SimInput, TheTypingPanelRefusesWhatTheWorldCannotTake) {
  testing::SimWorld sim;
  auto panel = platform::make_typing_panel(sim.platform().input);
  ASSERT_TRUE(panel);
  const auto refused = panel->queue(json::array{json::object{{"key", 164}}, json::object{{"key", 0}}});
  ASSERT_FALSE(refused);
  EXPECT_EQ(refused.error().message, "key is outside 1-255");
  EXPECT_FALSE(panel->queue(json::array{json::object{{"mouse", "double"}}}));
  EXPECT_FALSE(sim.state().contains("input"));  // nothing of a refused run was queued
  ASSERT_TRUE(
      panel->queue(json::array{json::object{{"key", 164}, {"up", false}}, json::object{{"key", 164}, {"up", true}}}));
  EXPECT_EQ(sim.state().at("input").at("queue").as_array().size(), 2u);
}

// Registers Ctrl+Alt+A (id 1) and Ctrl+Alt+B (id 2) against a world whose hot-key table is `table`, and stops at
// once: the ids that failed, and the table left behind.
std::vector<int> register_against(testing::SimWorld& sim, const char* table) {
  auto state = sim.state();
  state["hotkeys"] = json::parse(table);
  std::ofstream(sim.root() / "world.json", std::ios::binary) << json::serialize(state);
  const std::vector<platform::HotKeyRegistration> wanted{{1, true, true, false, false, 65},
                                                         {2, true, true, false, false, 66}};
  std::vector<int> failed{-1};
  core::StopSource stop;
  sim.platform().input.run_hotkeys(
      wanted,
      [&](const std::vector<int>& ids) {
        failed = ids;
        stop.request_stop();
      },
      [](int) {}, stop.get_token());
  return failed;
}

TEST(SimInput, HotKeysHeldElsewhereFailAndAnUnreadableTableRegistersNone) {
  struct Case {
    const char* table;
    std::vector<int> failed;
  };
  const Case cases[] = {
      {R"({})", {}},
      {R"({"taken": [{"ctrl": true, "alt": true, "vk": 65}, {"vk": 66}]})", {1}},
      {R"({"registered": [{"ctrl": true, "alt": true, "vk": 66, "pid": 1, "owner": 1, "id": 9}]})", {2}},
      {R"({"taken": [{"ctrl": "yes", "vk": 65}]})", {1, 2}},
  };
  for (const Case& c : cases) {
    testing::SimWorld sim;
    EXPECT_EQ(register_against(sim, c.table), c.failed) << c.table;
  }
}

TEST(SimInput, GuiThreadsAreReadFromTheWorld) {
  testing::SimWorld sim;
  sim.edit([](json::object& state) {
    state["threads"] = json::object{{"4120", json::object{{"menu_mode", true}, {"focus", 0x30}}}};
  });
  auto& windows = sim.platform().windows;
  const auto progman = windows.find_top_level("Progman");
  ASSERT_TRUE(progman);
  const std::uint32_t thread = windows.window_thread(*progman);
  EXPECT_EQ(thread, 4120u);  // one GUI thread per process unless the window names its own
  const auto info = windows.gui_thread_info(thread);
  ASSERT_TRUE(info);
  EXPECT_TRUE(info->menu_mode);
  EXPECT_EQ(info->focus, platform::WindowHandle{0x30});
  EXPECT_FALSE(windows.gui_thread_info(1));
}

}  // namespace
}  // namespace orivane
