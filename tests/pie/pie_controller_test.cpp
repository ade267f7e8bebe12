/*
 * Feeds open, release and cancel signals to the pie controller and checks what each leaves in the
 * shared state and in the simulated world's typed input. A recording surface replaces the window
 * work in most tests: its fields choose an outcome before a signal is handled and keep what the
 * controller asked for. A refused open gives its key back to the foreground program, while an
 * accepted one publishes a payload and raises the shown flag. The last tests bring in threads, for
 * the pre-builder and for an open that meets a held build lock, so the order of locking and
 * joining matters there.
 */
#include "pie/pie_controller.hpp"

#include <gtest/gtest.h>

#include <future>
#include <thread>

#include "core/manual_clock.hpp"
#include "hotkey/hotkey.hpp"
#include "pie/pie_popups.hpp"
#include "pie/pie_surface.hpp"
#include "popups/popup_windows.hpp"
#include "support/sim_world.hpp"

namespace orivane::pie {
namespace {

using input::PieCancel;
using input::PieOpen;
using input::PieRelease;

// The windows and the screen as the controller sees them, recorded instead of done.
struct FakeSurface final : PieSurface {
  std::string program;
  std::optional<scanner::MonitorInfo> monitor =
      scanner::MonitorInfo{.name = "\\\\.\\DISPLAY1", .w = 1920, .h = 1080, .scale = 1};
  std::string material_now = "liquid";
  bool place_fails = false;
  bool show_fails = false;
  // Runs in the middle of show_window, after the window was placed, so a test can make something
  // happen halfway through an open.
  std::function<void()> during_show;
  int backdrops = 0;
  // Stays empty when the placing fails and also when the controller asks for an uncut window, so a
  // test must know which of the two it arranged.
  std::optional<platform::Region> region;
  int shows = 0;

  std::string program_of(platform::WindowHandle) override { return program; }
  std::optional<scanner::MonitorInfo> monitor_at(platform::Point) override { return monitor; }
  std::string material() override { return material_now; }
  core::Result<platform::WindowHandle> place_window(const PiePlacement&, const std::optional<platform::Region>& r,
                                                    double) override {
    if (place_fails) return core::user_error("window build failed");
    region = r;
    // An arbitrary handle: no window with it is created in the simulated world, so only this fake
    // may be asked to show it.
    return platform::WindowHandle{0x5150};
  }
  std::optional<std::string> write_backdrop(const PiePlacement&) override {
    ++backdrops;
    return "C:\\data\\pie-backdrop.png";
  }
  core::Result<void> show_window(platform::WindowHandle, std::optional<platform::WindowHandle>) override {
    ++shows;
    if (during_show) during_show();
    if (show_fails) return core::user_error("show failed");
    return core::ok();
  }
  core::Result<void> prebuild_window() override {
    steps.push_back("build");
    return core::ok();
  }
  void close_windows() override { steps.push_back("close"); }
  std::vector<std::string> steps;  // the pre-builder's, on its thread; read after it was joined
};

// Members are built from the top down and destroyed from the bottom up. The desktop and the
// controller are built from members above them, so reordering the fields would hand out objects
// that do not exist yet.
struct ControllerFixture {
  testing::SimWorld sim;
  core::ManualClock clock;
  // Before the state, so the state's timers stop before any task they run can reach a destroyed shell.
  webshell::Application shell{{.announce = [](std::string_view) {}}};
  state::AppState state{"C:\\data", config::Config{}, true, clock};
  state::Desktop desktop{shell, state, sim.platform(), [] {}};
  FakeSurface surface;
  input::InputFlags flags;
  PieController controller{desktop, surface, flags, clock};

  ControllerFixture() {
    // Alt+Q.
    flags.pie_hotkey_word = hotkey::hotkey_word({.vk = 'Q', .alt = true});
  }
  // Every key step typed on the user's behalf, as "vk" or "vk^" for an up.
  std::vector<std::string> typed() {
    // The world keeps the input in batches of steps; they are flattened here in sending order, so
    // a test compares one plain sequence and does not depend on how the steps were grouped.
    std::vector<std::string> out;
    const auto world = sim.state();
    const auto* input = world.if_contains("input");
    const auto* sent = input != nullptr ? input->as_object().if_contains("sent") : nullptr;
    // Before anything is typed the world may have no record of input at all, which counts as an
    // empty list and not as an error.
    if (sent == nullptr) return out;
    for (const auto& batch : sent->as_array()) {
      for (const auto& step : batch.at("steps").as_array()) {
        // A press and release of Q, whose key code is 81, becomes "81" and then "81^".
        out.push_back(std::to_string(step.at("key").to_number<int>()) + (step.at("up").as_bool() ? "^" : ""));
      }
    }
    return out;
  }
  // The window has exactly the size of the surface's default monitor, 1920 by 1080, which makes it
  // full-screen. The program name is set on the surface as well, because the controller asks the
  // surface for it and not the simulated world.
  platform::WindowHandle full_screen_player() {
    auto made =
        sim.platform().windows.create_window({.class_name = "mpv", .rect = {0, 0, 1920, 1080}, .visible = true});
    surface.program = "mpv.exe";
    return *made;
  }
};

TEST(PieController, ARefusalHandsTheKeyDownAtOnceAndUpAtTheRelease) {
  ControllerFixture f;
  const auto player = f.full_screen_player();
  // The refused key is given back in two halves: the down step during the open, the up step when
  // the user lets go, so a held key stays held for the player.
  f.controller.handle(PieOpen{player});
  EXPECT_FALSE(f.state.pie.pie_shown);
  EXPECT_EQ(f.surface.shows, 0);
  EXPECT_EQ(f.typed(), std::vector<std::string>{"81"}) << "Q down, no dummy key for a refused open";
  f.controller.handle(PieRelease{});
  EXPECT_EQ(f.typed(), (std::vector<std::string>{"81", "81^"}));
  // The first release used up the pending key-up, so a second one finds nothing to type.
  f.controller.handle(PieRelease{});
  EXPECT_EQ(f.typed().size(), 2u) << "the key-up goes once";

  // A lost release: the key-up still comes, before the next signal is handled, and at the end.
  f.controller.handle(PieOpen{player});
  f.controller.handle(PieCancel{});
  EXPECT_EQ(f.typed(), (std::vector<std::string>{"81", "81^", "81", "81^"}));
  // Four steps were typed so far; this open adds the down and finish() the up, which makes six.
  f.controller.handle(PieOpen{player});
  f.controller.finish();
  EXPECT_EQ(f.typed().size(), 6u);
}

TEST(PieController, AnOpenShowsThePieWithItsPayloadAndTheHotKeyAgainClosesIt) {
  ControllerFixture f;
  // No previous window is passed, so there is no foreground program that could cause a refusal.
  f.controller.handle(PieOpen{std::nullopt});
  ASSERT_TRUE(f.state.pie.pie_shown);
  EXPECT_EQ(f.typed(), (std::vector<std::string>{"232", "232^"})) << "Alt in the hot key: the dummy key";
  const auto payload = f.state.pie.pie_payload_slot.copy();
  ASSERT_TRUE(payload);
  // The sequence number is 1 because the fixture's state is new and this is its first pop-up.
  EXPECT_EQ(*payload, (state::PiePayload{.seq = 1,
                                         .monitor = "\\\\.\\DISPLAY1",
                                         .material = "liquid",
                                         .backdrop = "C:\\data\\pie-backdrop.png",
                                         .side = "right"}));
  // This flag lives in the process-wide flags and not in the fixture's own, which only supply the
  // hot key word to the controller.
  EXPECT_TRUE(input::shared_input_flags().pie_or_runbar_shown) << "Esc now reaches the pie";
  f.controller.handle(PieRelease{});
  EXPECT_TRUE(f.state.pie.pie_shown) << "the page, not the controller, decides whether a release closes";
  f.controller.handle(PieOpen{std::nullopt});
  EXPECT_FALSE(f.state.pie.pie_shown) << "the hot key again closes the pie";
  EXPECT_FALSE(f.state.pie.pie_payload_slot.copy());
}

TEST(PieController, SolidDrawsWithoutABackdropAndFailuresCloseThePie) {
  ControllerFixture f;
  // Switched off before the open, since the region is decided while the window is being placed.
  f.state.main.with([](state::MainState& main) { main.config.settings.pie_running = false; });
  f.surface.material_now = "solid";
  f.controller.handle(PieOpen{std::nullopt});
  EXPECT_EQ(f.surface.backdrops, 0) << "solid captures nothing";
  EXPECT_EQ(f.state.pie.pie_payload_slot.copy()->backdrop, std::nullopt);
  EXPECT_TRUE(f.surface.region) << "without the running list the window is cut to the disc";
  f.controller.handle(PieCancel{});
  EXPECT_FALSE(f.state.pie.pie_shown);

  // One failure for each stage of an open: finding the monitor, placing the window and showing it.
  // However far the open came, neither the shown flag nor the payload may remain.
  const struct {
    const char* what;
    std::function<void(FakeSurface&)> arrange;
  } failures[] = {
      {"no monitor", [](FakeSurface& s) { s.monitor.reset(); }},
      {"the window cannot be built", [](FakeSurface& s) { s.place_fails = true; }},
      {"the show fails", [](FakeSurface& s) { s.show_fails = true; }},
  };
  for (const auto& failure : failures) {
    // A new fixture for each case, so that no state from an earlier failure can decide the result.
    ControllerFixture g;
    failure.arrange(g.surface);
    g.controller.handle(PieOpen{std::nullopt});
    EXPECT_FALSE(g.state.pie.pie_shown) << failure.what;
    EXPECT_FALSE(g.state.pie.pie_payload_slot.copy()) << failure.what;
  }
}

TEST(PieController, ACloseDuringTheOpenWins) {
  ControllerFixture f;
  // The close comes from inside show_window, which then still reports success. The controller must
  // notice the close and not put the shown flag or the payload back.
  f.surface.during_show = [&] { close_pie_menu(f.desktop); };
  f.controller.handle(PieOpen{std::nullopt});
  EXPECT_FALSE(f.state.pie.pie_shown);
  EXPECT_FALSE(f.state.pie.pie_payload_slot.copy());
  // Without this the second open would be closed by the same hook.
  f.surface.during_show = nullptr;
  f.controller.handle(PieOpen{std::nullopt});
  EXPECT_TRUE(f.state.pie.pie_shown) << "the next open is not held up by the lost one";
}

TEST(PieController, PrebuildsRunInOrderAndTheHotKeyOffClosesBothPopups) {
  ControllerFixture f;
  // Both flags are raised by hand, since no pop-up is really opened here; they only show whether
  // switching the hot key off lowers them.
  f.state.pie.pie_shown = true;
  f.state.pie.runbar_shown = true;
  {
    // The inner scope ends the pre-builder, which joins its thread. Only after that may the steps
    // be read without a lock, and all three requests have been carried out.
    PiePrebuilder prebuilder(f.desktop, f.surface);
    prebuilder.apply(f.flags.pie_hotkey_word);
    // A word of 0 means there is no hot key: the windows are closed instead of built.
    prebuilder.apply(0);
    prebuilder.apply(f.flags.pie_hotkey_word);
  }
  EXPECT_EQ(f.surface.steps, (std::vector<std::string>{"build", "close", "build"}));
  EXPECT_FALSE(f.state.pie.pie_shown);
  EXPECT_FALSE(f.state.pie.runbar_shown);
}

// The application's own surface, telling when the opening places the window: it holds the world from then on.
struct PlacingSurface final : PieSurface {
  // Keeps only a reference, so the wrapped surface has to outlive this one.
  explicit PlacingSurface(PieSurface& app_surface) : real(app_surface) {}
  PieSurface& real;
  std::promise<void> placing;

  std::string program_of(platform::WindowHandle window) override { return real.program_of(window); }
  std::optional<scanner::MonitorInfo> monitor_at(platform::Point cursor) override { return real.monitor_at(cursor); }
  std::string material() override { return real.material(); }
  core::Result<platform::WindowHandle> place_window(const PiePlacement& placement,
                                                    const std::optional<platform::Region>& region,
                                                    double scale) override {
    // A promise can be fulfilled once, so an instance serves a single open; a second call would
    // throw std::future_error. It is set before the real call, because that call may block.
    placing.set_value();
    return real.place_window(placement, region, scale);
  }
  std::optional<std::string> write_backdrop(const PiePlacement& placement) override {
    return real.write_backdrop(placement);
  }
  core::Result<void> show_window(platform::WindowHandle window,
                                 std::optional<platform::WindowHandle> previous) override {
    return real.show_window(window, previous);
  }
  core::Result<void> prebuild_window() override { return real.prebuild_window(); }
  void close_windows() override { real.close_windows(); }
};

// Regression: an open during another pop-up's build held the world while it waited for that build, which waited
// for the world, so both stopped for good and took every later key and pointer move with them.
TEST(PieController, AnOpenDuringAnotherPopupsBuildLeavesTheWorldToThatBuild) {
  ControllerFixture f;
  f.state.monitors.with([](auto& monitors) {
    monitors = {{.name = "\\\\.\\DISPLAY1", .w = 1920, .h = 1080, .scale = 1, .primary = true}};
  });
  const auto real = make_pie_surface(f.desktop);
  // Built before the lock is taken below, so the test concerns only an open that finds its window
  // already prebuilt.
  ASSERT_TRUE(real->prebuild_window());
  PlacingSurface surface(*real);
  auto placing = surface.placing.get_future();
  PieController controller(f.desktop, surface, f.flags, f.clock);

  // The test's own thread plays the other pop-up's build by holding its lock.
  std::unique_lock building(popups::popup_build_lock());
  std::jthread opening([&] { controller.handle(PieOpen{std::nullopt}); });
  // Waits until the opening has reached the placing; otherwise the world step could run before the
  // opening and prove nothing.
  placing.wait();
  // The build's next step changes the world.
  auto step = std::async(std::launch::async, [&] {
    return f.sim.platform().windows.create_window({.class_name = "OrivanePopup", .title = "Orivane Switcher"});
  });
  // The deadline only bounds the failure: the step waits at most for the opening's own window changes.
  const bool stepped = step.wait_for(std::chrono::seconds(30)) == std::future_status::ready;
  // Must come before the join, since the opening may be waiting for this very lock. For the same
  // reason nothing between the lock and this line may return early: the jthread would be joined
  // while the lock is still held.
  building.unlock();
  opening.join();
  EXPECT_TRUE(stepped) << "the opening kept the world while it waited for the build";
  EXPECT_TRUE(step.get());
  EXPECT_TRUE(f.state.pie.pie_shown);
}

}  // namespace
}  // namespace orivane::pie
