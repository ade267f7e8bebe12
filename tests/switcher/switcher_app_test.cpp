#include "switcher/switcher_app.hpp"

#include <gtest/gtest.h>

#include "overlay/overlay_windows.hpp"
#include "support/running_world.hpp"
#include "switcher/quick_switch.hpp"

namespace orivane::switcher {
namespace {

using testing::OtherWindow;

TEST(QuickSwitchIndex, ATrueModuloThatNeverOverflows) {
  struct Case {
    std::size_t count;
    bool reverse;
    std::int32_t moves;
    std::optional<std::size_t> index;
  };
  const Case cases[] = {
      {0, false, 0, std::nullopt},
      {1, false, 3, std::nullopt},
      {3, false, 0, 1},
      {3, true, 0, 2},
      {3, false, 2, 0},
      {3, false, -5, 2},
      {3, true, 1, 0},
      {7, false, INT32_MAX, (1 + 2147483647LL) % 7},
      {7, true, INT32_MIN, ((6 - 2147483648LL) % 7 + 7) % 7},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(quick_switch_index(c.count, c.reverse, c.moves), c.index) << c.count << " " << c.moves;
  }
}

struct WorldFixture {
  testing::SimWorld world;
  state::AppState state{"C:\\data", config::default_config(), true};
  webshell::Application app{{.announce = [](std::string_view) {}}};
  state::Desktop desktop = state::make_desktop(app, state, world.platform());
  input::InputFlags flags;
  SwitcherSlot slot;
  SwitcherParts parts{flags, slot};
  platform::Windows& windows = world.platform().windows;

  WorldFixture() {
    world.put("C:\\data\\keep", "");
    state.monitors.with([](auto& monitors) {
      monitors = {{.name = "\\\\.\\DISPLAY1", .x = 0, .y = 0, .w = 1920, .h = 1080, .scale = 1, .primary = true},
                  {.name = "\\\\.\\DISPLAY2", .x = 1920, .y = 0, .w = 2560, .h = 1440, .scale = 1.25}};
    });
    world.edit([](boost::json::object& s) { s["pointer"] = {{"position", {2000, 300}}}; });
  }
  void run_queued() {
    app.main_loop().restart();
    app.main_loop().poll();
  }
  std::optional<platform::WindowHandle> native() { return overlay::native_window(state, switcher_label); }
  void set_material(std::string material) {
    state.main.with([&](state::MainState& main) { main.config.settings.pie_material = std::move(material); });
  }
};

TEST(ShowSwitcher, CoversTheCursorsMonitorWithItsBackdropBehind) {
  WorldFixture f;
  f.flags.switcher_active.store(true);
  show_switcher(f.desktop, f.parts, true, false, 3);
  f.run_queued();

  const auto payload = f.slot.copy();
  ASSERT_TRUE(payload);
  EXPECT_EQ(payload->seq, 1u);
  EXPECT_EQ(payload->monitor, "\\\\.\\DISPLAY2");
  EXPECT_EQ(payload->material, "liquid");
  EXPECT_EQ(payload->backdrop, "C:\\data\\switcher-backdrop.png");
  EXPECT_TRUE(payload->reverse);
  EXPECT_EQ(payload->moves, 3);
  EXPECT_TRUE(f.world.platform().files.exists(*payload->backdrop));

  const auto info = f.windows.info(*f.native()).value();
  EXPECT_EQ(info.rect, (platform::Rect{1920, 0, 4480, 1439}));  // one pixel shorter than the monitor
  EXPECT_TRUE(info.visible);
  EXPECT_EQ(info.region, std::nullopt);  // the whole window takes the pointer
  EXPECT_NE(info.ex_style & platform::window_ex_style::topmost, 0u);
  EXPECT_NE(f.windows.foreground(), f.native());

  show_switcher(f.desktop, f.parts, false, true, 0);
  EXPECT_EQ(f.slot.copy()->seq, 2u);
}

TEST(ShowSwitcher, ASolidMaterialMakesNoBackdrop) {
  WorldFixture f;
  f.set_material("solid");
  show_switcher(f.desktop, f.parts, false, false, 0);
  const auto payload = f.slot.copy().value();
  EXPECT_EQ(payload.material, "solid");
  EXPECT_EQ(payload.backdrop, std::nullopt);
  EXPECT_FALSE(f.world.platform().files.exists("C:\\data\\switcher-backdrop.png"));
}

TEST(ShowSwitcher, AFailureClosesTheCycle) {
  struct Case {
    const char* what;
    std::function<void(WorldFixture&)> arrange;
  };
  const Case cases[] = {
      {"no monitor", [](WorldFixture& f) { f.state.monitors.with([](auto& monitors) { monitors.clear(); }); }},
      {"the window cannot be shown",
       [](WorldFixture& f) {
         f.world.edit([](boost::json::object& s) {
           s["failures"] = {{"windows.show", {{"code", 1400}, {"message", "Invalid window handle."}}}};
         });
       }},
      {"no screen copy: solid instead, and still shown",
       [](WorldFixture& f) {
         f.world.edit([](boost::json::object& s) {
           s["failures"] = {{"screen.capture", {{"code", 50}, {"message", "The request is not supported."}}}};
         });
       }},
  };
  for (const auto& c : cases) {
    WorldFixture f;
    c.arrange(f);
    f.flags.switcher_active.store(true);
    f.flags.switcher_sticky.store(true);
    show_switcher(f.desktop, f.parts, false, true, 0);
    const bool shown = std::string_view(c.what).starts_with("no screen copy");
    EXPECT_EQ(f.slot.copy().has_value(), shown) << c.what;
    EXPECT_EQ(f.flags.switcher_active.load(), shown) << c.what;
    if (shown) {
      EXPECT_EQ(f.slot.copy()->material, "solid");
    }
  }
}

TEST(PrebuildSwitcherWindow, OnBuildsItHiddenAndOffWhileShownClosesAndDestroysIt) {
  WorldFixture f;
  prebuild_switcher_window(f.desktop, f.parts, true);
  f.run_queued();
  ASSERT_TRUE(f.native());
  EXPECT_FALSE(f.windows.is_visible(*f.native()));
  EXPECT_EQ(f.windows.info(*f.native())->rect, (platform::Rect{0, 0, 800, 600}));

  show_switcher(f.desktop, f.parts, false, false, 0);
  const auto shown = *f.native();
  f.flags.switcher_active.store(true);
  prebuild_switcher_window(f.desktop, f.parts, false);
  f.run_queued();
  EXPECT_FALSE(f.slot.copy());
  EXPECT_FALSE(f.flags.switcher_active.load());
  EXPECT_FALSE(f.windows.info(shown));
  EXPECT_FALSE(f.app.windows().get(switcher_label));
}

TEST(QuickSwitch, ActivatesTheChosenWindowOfAFreshWalk) {
  struct Case {
    const char* what;
    std::vector<OtherWindow> windows;
    bool reverse;
    std::int32_t moves;
    std::uint64_t foreground;
  };
  const std::vector<OtherWindow> three{{0x500, 700, "Editor"},
                                       {0x508, 700, "Palette", "Tool", {{"ex_style", 0x80}}},
                                       {0x510, 701, "Browser"},
                                       {0x520, 702, "Mail"}};
  const Case cases[] = {
      {"a tap: the window behind", three, false, 0, 0x510},
      {"with Shift: the last", three, true, 0, 0x520},
      {"round to the front: nothing", three, false, 2, 0x500},
      {"one window: nothing", {{0x500, 700, "Editor"}}, false, 0, 0x500},
  };
  for (const auto& c : cases) {
    WorldFixture f;
    testing::add_windows(f.world, c.windows);
    f.world.edit([](boost::json::object& s) { s["foreground"] = 0x500; });
    ASSERT_TRUE(quick_switch(f.windows, f.world.platform().processes.own_process_id(), c.reverse, c.moves)) << c.what;
    EXPECT_EQ(f.windows.foreground(), platform::WindowHandle{c.foreground}) << c.what;
  }
}

}  // namespace
}  // namespace orivane::switcher
