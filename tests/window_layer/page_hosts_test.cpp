// The native windows the layer makes for its pages: Windows shows a layered window only once its layered attributes
// are set, and a web view draws nothing into one, so none of them may be layered; each is drawn by its page alone
// and takes the pointer only where its region says.

#include <gtest/gtest.h>

#include "overlay/ball.hpp"
#include "overlay/collection.hpp"
#include "overlay/own_window.hpp"
#include "window_layer/layer_fixture.hpp"

namespace orivane::testing {
namespace {

namespace ex_style = platform::window_ex_style;

TEST(PageHostWindows, AreNeverLayeredAndAreDrawnByTheirPageAlone) {
  LayerFixture fixture;
  fixture.set_monitors({monitor_record("\\\\.\\DISPLAY1", {0, 0, 1920, 1080}, {0, 0, 1920, 1040}, 96, true)});
  fixture.state.main.with([](auto& main) { main.config.settings.show_ball = true; });
  overlay::show_ball_window(fixture.desktop);
  ASSERT_TRUE(overlay::show_collection(fixture.desktop, {.x = 100, .y = 100, .w = 400, .h = 300, .payload = {}}));

  for (const char* label : {"overlay-0", "ball", "collection"}) {
    SCOPED_TRACE(label);
    ASSERT_FALSE(fixture.native(label).empty());
    const std::uint32_t style = fixture.ex_style(label);
    EXPECT_EQ(style & ex_style::layered, 0u);
    EXPECT_NE(style & ex_style::no_redirection_bitmap, 0u);
  }
  // The overlay's empty region lets every press through to the desktop below it.
  const auto under = fixture.world.platform().windows.window_from_point({960, 500});
  EXPECT_NE(under, overlay::native_window(fixture.state, "overlay-0"));
}

}  // namespace
}  // namespace orivane::testing
