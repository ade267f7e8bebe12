/*
 * These tests prepare pop-up windows on a simulated desktop and check both the native window and
 * the page record kept by the application. Preparing builds a hidden window once per label;
 * showing raises it top-most while the foreground stays with another window. Work queued for the
 * main loop runs only when the fixture's run_queued is called, so tests call it before reading
 * results that depend on it.
 */
#include "popups/popup_windows.hpp"

#include <gtest/gtest.h>

#include <thread>

#include "overlay/overlay_windows.hpp"
#include "support/sim_world.hpp"

namespace orivane::popups {
namespace {

namespace ex_style = platform::window_ex_style;

// The desktop is built from the app, the state and the world's platform, so it is declared after
// them and destroyed before them.
struct PopupFixture {
  testing::SimWorld world;
  state::AppState state{"C:\\data", config::default_config(), true};
  webshell::Application app{{.announce = [](std::string_view) {}}};
  state::Desktop desktop = state::make_desktop(app, state, world.platform());

  void run_queued() {
    // An io_context that has run out of work stays stopped, and poll would then run nothing;
    // restart clears that. The handlers run on the calling thread.
    app.main_loop().restart();
    app.main_loop().poll();
  }
  platform::WindowInfo info(platform::WindowHandle window) { return world.platform().windows.info(window).value(); }
};

TEST(PreparePopupWindow, BuildsOnceHiddenAsANonActivatingToolWindowWithAnEmptyRegion) {
  PopupFixture f;
  std::optional<PopupWindow> first, second;
  // Two threads ask for the same label at once and must get the same native window. The join comes
  // before second is read.
  std::jthread racer(
      [&] { second = prepare_popup_window(f.desktop, "switcher", "Orivane Switcher", 800, 600).value(); });
  first = prepare_popup_window(f.desktop, "switcher", "Orivane Switcher", 800, 600).value();
  racer.join();
  f.run_queued();

  EXPECT_EQ(first->native, second->native);
  const auto native = f.info(first->native);
  EXPECT_FALSE(native.visible);
  // The mask includes app_window so that the comparison also proves that bit is clear; the next
  // check does the same for layered.
  EXPECT_EQ(native.ex_style & (ex_style::tool_window | ex_style::no_activate | ex_style::app_window),
            ex_style::tool_window | ex_style::no_activate);
  EXPECT_EQ(native.ex_style & (ex_style::layered | ex_style::no_redirection_bitmap), ex_style::no_redirection_bitmap)
      << "a web view draws nothing into a layered window";
  EXPECT_EQ(native.region, platform::Region{});
  const auto page = f.app.windows().get("switcher");
  ASSERT_TRUE(page);
  EXPECT_FALSE(page->visible);
  EXPECT_EQ(page->options.title(), "Orivane Switcher");
}

TEST(ShowPopupWindow, ShowsTopMostAndLeavesTheForegroundWithTheApplication) {
  PopupFixture f;
  auto& windows = f.world.platform().windows;
  const auto popup = prepare_popup_window(f.desktop, "pie", "Orivane Pie", 360, 360).value();
  const auto editor = windows.create_window({.class_name = "Notepad", .title = "notes", .visible = true}).value();
  ASSERT_TRUE(windows.set_foreground(editor));

  ASSERT_TRUE(show_popup_window(f.desktop, popup, editor));
  f.run_queued();
  EXPECT_TRUE(windows.is_visible(popup.native));
  EXPECT_NE(f.info(popup.native).ex_style & ex_style::topmost, 0u);
  EXPECT_EQ(windows.top_level_windows().front(), popup.native);
  EXPECT_EQ(windows.foreground(), editor);

  // A pop-up that took the foreground anyway gives it back to the window named by the caller.
  ASSERT_TRUE(windows.set_foreground(popup.native));
  // The pop-up is already visible here, so the foreground must be given back on a repeated show
  // too, and before the call returns, as no queued work is run in between.
  ASSERT_TRUE(show_popup_window(f.desktop, popup, editor));
  EXPECT_EQ(windows.foreground(), editor);
}

TEST(ShowPopupWindow, AWindowThatCannotBeShownIsTheCallersError) {
  PopupFixture f;
  const auto popup = prepare_popup_window(f.desktop, "pie", "Orivane Pie", 360, 360).value();
  // The failure is planted after the window is prepared, so only showing it can fail, and the
  // world's message must reach the caller unchanged.
  f.world.edit([](boost::json::object& s) {
    s["failures"] = {{"windows.show", {{"code", 1400}, {"message", "Invalid window handle."}}}};
  });
  const auto shown = show_popup_window(f.desktop, popup, std::nullopt);
  ASSERT_FALSE(shown);
  EXPECT_EQ(shown.error().message, "Invalid window handle.");
}

}  // namespace
}  // namespace orivane::popups
