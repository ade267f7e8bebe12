#include "program/close_requests.hpp"

#include <gtest/gtest.h>

#include "overlay/collection.hpp"
#include "overlay/own_window.hpp"
#include "support/eventually.hpp"
#include "window_layer/layer_fixture.hpp"

namespace orivane::program {
namespace {

using testing::monitor_record;
using testing_support::eventually;

// Alt+F4 on one of the program's windows: an overlay stays (it is part of the desktop), the collection closes as
// its own close does (hidden, kept), any other window (settings) closes as its close button closes it.
TEST(CloseOnRequest, TheDesktopStaysTheCollectionHidesAndOtherWindowsClose) {
  testing::LayerFixture fixture;
  fixture.set_monitors({monitor_record("\\\\.\\DISPLAY1", {0, 0, 1920, 1080}, {0, 0, 1920, 1040}, 96, true)});
  ASSERT_TRUE(overlay::show_collection(fixture.desktop, {.x = 100, .y = 100, .w = 400, .h = 300, .payload = {}}));
  fixture.app.windows().create(webshell::WindowOptions("settings"));
  fixture.settle();
  auto& windows = fixture.world.platform().windows;
  const auto overlay_window = overlay::native_window(fixture.state, "overlay-0");
  const auto collection_window = overlay::native_window(fixture.state, "collection");
  ASSERT_TRUE(overlay_window && collection_window);
  ASSERT_TRUE(windows.is_visible(*collection_window));

  fixture.app.on_main_loop([&fixture] {
    for (const char* label : {"overlay-0", "collection", "settings"}) close_on_request(fixture.desktop, label);
  });
  fixture.settle();
  EXPECT_FALSE(fixture.app.windows().get("settings"));
  EXPECT_TRUE(eventually([&] { return !windows.is_visible(*collection_window); }));
  EXPECT_TRUE(fixture.app.windows().get("collection")) << "kept for the next opening";
  EXPECT_TRUE(fixture.app.windows().get("overlay-0"));
  EXPECT_TRUE(windows.is_visible(*overlay_window));
}

}  // namespace
}  // namespace orivane::program
