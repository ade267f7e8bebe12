#include <gtest/gtest.h>

#include "core/json/json.hpp"
#include "overlay/ball.hpp"
#include "overlay/page_window_ops.hpp"
#include "window_layer/layer_fixture.hpp"

namespace orivane::testing {
namespace {

using namespace std::chrono_literals;

struct DragFixture : LayerFixture {
  DragFixture() {
    set_monitors({monitor_record("\\\\.\\DISPLAY1", {0, 0, 1920, 1080}, {0, 0, 1920, 1040}, 96, true)});
    state.main.with([](state::MainState& main) { main.config.settings.show_ball = true; });
    overlay::show_ball_window(desktop);
    settle();
    overlay::install_page_window_operations(desktop);
  }
  void pointer(int x, int y, bool left) {
    world.edit([&](json::object& s) {
      s["pointer"] =
          json::object{{"position", json::array{x, y}}, {"buttons", left ? json::array{"left"} : json::array{}}};
    });
  }
  // Advances the clock and waits until the drag's step that came due has run.
  void step() {
    clock.advance(16ms);
    std::promise<void> ran;
    state.timers.schedule_after(0s, [&ran] { ran.set_value(); });
    ran.get_future().wait();
    settle();
  }
  json::array rect() { return native("ball").at("rect").as_array(); }
};

TEST(PageWindowOperations, ADragFollowsThePointerWhileTheLeftButtonIsHeld) {
  DragFixture f;
  PageEars ball(f.app, "ball");
  const auto start = f.rect();
  const auto outer = ball.invoke("window:outer-rect").at("value").as_object();
  EXPECT_EQ(outer.at("x"), start.at(0));
  EXPECT_EQ(outer.at("w").to_number<std::int64_t>(),
            start.at(2).to_number<std::int64_t>() - start.at(0).to_number<std::int64_t>());
  // The monitor under the window is the same record the state snapshot carries.
  EXPECT_EQ(ball.invoke("window:current-monitor").at("value"), core::json::write_value(f.state.monitors.copy().at(0)));

  f.pointer(500, 500, true);
  EXPECT_EQ(ball.invoke("window:start-drag").at("ok"), true);
  f.pointer(560, 470, true);
  f.step();
  f.pointer(560, 470, false);
  f.step();
  f.pointer(900, 900, false);
  f.step();
  const auto moved = f.rect();
  EXPECT_EQ(moved.at(0).to_number<std::int64_t>(), start.at(0).to_number<std::int64_t>() + 60);
  EXPECT_EQ(moved.at(1).to_number<std::int64_t>(), start.at(1).to_number<std::int64_t>() - 30);
  f.app.emit_to("ball", "marker", nullptr);
  const auto heard = ball.events_until("marker");
  ASSERT_EQ(heard.size(), 1u) << "one step moved the window; the release ended the drag";
  EXPECT_EQ(heard[0].first, "moved");
  EXPECT_EQ(heard[0].second.at("x"), moved.at(0));
}

TEST(PageWindowOperations, APageWindowWithoutANativeWindowIsRefused) {
  DragFixture f;
  f.app.windows().create(webshell::WindowOptions("settings"));
  f.settle();
  PageEars stranger(f.app, "settings");
  EXPECT_EQ(stranger.invoke("window:start-drag").at("ok"), false);
  EXPECT_EQ(stranger.invoke("window:outer-rect").at("ok"), false);
}

}  // namespace
}  // namespace orivane::testing
