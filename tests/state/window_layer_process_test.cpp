/*
 * Runs the real program against a simulated world and checks its windows from two sides: the
 * world's window list and the replies and events a page receives. The steps build on each other,
 * from the ball through showing and hiding the collection to raising the overlay, so their order
 * matters.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "page_connection.hpp"
#include "running_app.hpp"
#include "support/sim_world.hpp"

namespace orivane {
namespace {

using testing_support::eventually;
using testing_support::PageConnection;
using testing_support::RunningApp;
using testing_support::TempFolder;

// Gives a copy of the first window with exactly this title, because the state it is found in ends
// with the call; nullopt when there is none.
std::optional<boost::json::object> window_titled(testing::SimWorld& sim, std::string_view title) {
  const auto now = sim.state();
  for (const auto& window : now.at("windows").as_array()) {
    if (window.at("title") == boost::json::string_view(title)) return window.as_object();
  }
  return std::nullopt;
}

// A test start with the ball on: the ball's window and disc in the world; a page shows and hides the
// collection and hears about it; an overlay raises itself above every window.
TEST(WindowLayerProcess, BallCollectionAndRaisedOverlay) {
  testing::SimWorld sim;
  const TempFolder scratch;
  const auto data = scratch / "data";
  std::filesystem::create_directories(data);
  // The temporary stream closes at the end of this statement, so the settings are on disk before
  // the program starts.
  std::ofstream(data / "config.json") << R"({"version": 3, "settings": {"showBall": true}})";

  RunningApp app(sim.root(), data, scratch);
  app.wait_for_line("orivane: page overlay-0 ");
  app.wait_for_line("orivane: page ball ");
  const auto ball = window_titled(sim, "Orivane Ball");
  ASSERT_TRUE(ball) << boost::json::serialize(sim.state());
  // The default world: 1920×1080 at scale 1, the work area above a 48-pixel taskbar.
  EXPECT_EQ(ball->at("rect"), (boost::json::array{1596, 259, 2116, 1019}));
  const auto& disc = ball->at("region").as_array().at(0).as_object();
  EXPECT_EQ(disc.at("kind"), "ellipse");
  // Measured from the window's own corner, not the screen's: 1596 + 222 puts the disc's left edge
  // at 1818. It is 77 pixels wide and high.
  EXPECT_EQ(disc.at("rect"), (boost::json::array{222, 342, 299, 419}));

  PageConnection dock(app.port(), app.token(), "overlay-0");
  const boost::json::object payload{{"seq", 3}, {"x", 10}, {"focusSearch", false}};
  auto reply = dock.call("show_collection",
                         {{"x", 100}, {"y", 200}, {"w", 640}, {"h", 480}, {"focus", false}, {"payload", payload}});
  ASSERT_TRUE(reply["ok"].as_bool()) << boost::json::serialize(reply);
  // The payload comes back unchanged, here as an event and below as the answer to
  // get_collection_state.
  EXPECT_EQ(dock.take_event("collection-state"), payload);
  const auto collection = window_titled(sim, "Orivane Collection");
  ASSERT_TRUE(collection);
  // The call gives a size but the world keeps edges: 100 + 640 = 740 and 200 + 480 = 680.
  EXPECT_EQ(collection->at("rect"), (boost::json::array{100, 200, 740, 680}));
  EXPECT_TRUE(collection->at("visible").as_bool());
  EXPECT_EQ(dock.call("get_collection_state")["value"], payload);

  reply =
      dock.call("show_collection", {{"x", 100}, {"y", 200}, {"w", 99}, {"h", 480}, {"focus", false}, {"payload", 1}});
  EXPECT_EQ(reply["error"], "集合窗口尺寸无效");

  ASSERT_TRUE(dock.call("hide_collection")["ok"].as_bool());
  EXPECT_TRUE(dock.take_event("collection-closed").is_null());
  // Hiding keeps the window in the list, merely not visible.
  EXPECT_FALSE(window_titled(sim, "Orivane Collection")->at("visible").as_bool());

  ASSERT_TRUE(dock.call("overlay_raise", {{"on", true}})["ok"].as_bool());
  // Being first in the list and having the style bit must both hold in one reading of the state.
  EXPECT_TRUE(eventually([&] {
    const auto now = sim.state();
    const auto& first = now.at("windows").as_array().front().as_object();
    return first.at("title") == "Orivane" && (first.at("ex_style").to_number<std::uint32_t>() & 0x8) != 0;
  })) << boost::json::serialize(sim.state().at("windows"));
  // The area spans y 1000 to 1040, and the taskbar begins at 1080 - 48 = 1032, so the two overlap.
  reply = dock.call("overlay_covered", {{"x", 10}, {"y", 1000}, {"w", 40}, {"h", 40}});
  EXPECT_EQ(reply["value"], true) << "over the taskbar";

  app.terminate();
  app.wait_for_line("orivane: exit 0");
}

}  // namespace
}  // namespace orivane
