#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>

#include "contract/contract_world.hpp"
#include "platform/page_host_window.hpp"
#include "platform/region_data.hpp"
#include "platform/types.hpp"
#include "support/eventually.hpp"

namespace orivane::contract {
namespace {

using namespace std::chrono_literals;
using platform::Rect;
using platform::WindowHandle;
using platform::ZPlace;
using testing_support::generous_deadline;
namespace ex_style = platform::window_ex_style;

// A window of the test's own, destroyed at the end.
class TestWindow {
 public:
  TestWindow(platform::Windows& windows, Rect rect, std::string title = "Orivane contract", bool visible = true)
      : TestWindow({.class_name = "OrivaneContract",
                    .title = std::move(title),
                    .rect = rect,
                    .style = platform::window_style::popup,
                    .visible = visible},
                   windows) {}
  TestWindow(const platform::NewWindow& request, platform::Windows& windows)
      : m_windows(windows), m_handle(made(windows.create_window(request))) {}
  ~TestWindow() { (void)m_windows.destroy_window(m_handle); }
  TestWindow(const TestWindow&) = delete;
  TestWindow& operator=(const TestWindow&) = delete;
  WindowHandle handle() const { return m_handle; }

 private:
  static WindowHandle made(core::Result<WindowHandle> window) {
    if (!window) throw std::runtime_error("cannot make a test window: " + window.error().message);
    return *window;
  }
  platform::Windows& m_windows;
  WindowHandle m_handle;
};

bool top_most(platform::Windows& windows, WindowHandle window) {
  return (windows.info(window).value().ex_style & ex_style::topmost) != 0;
}

std::ptrdiff_t z_index(platform::Windows& windows, WindowHandle window) {
  const auto all = windows.top_level_windows();
  return std::find(all.begin(), all.end(), window) - all.begin();
}

TEST(MonitorsContract, OnePrimaryAndWorkAreasInsideTheirMonitors) {
  ContractWorld world;
  const auto monitors = world.platform().monitors.list();
  ASSERT_TRUE(monitors) << monitors.error().message;
  ASSERT_FALSE(monitors->empty());
  EXPECT_EQ(std::count_if(monitors->begin(), monitors->end(), [](const auto& m) { return m.primary; }), 1);
  for (const auto& monitor : *monitors) {
    EXPECT_GT(monitor.dpi, 0u);
    EXPECT_GT(monitor.rect.width(), 0);
    EXPECT_GE(monitor.work.left, monitor.rect.left);
    EXPECT_LE(monitor.work.right, monitor.rect.right);
    EXPECT_GE(monitor.work.top, monitor.rect.top);
    EXPECT_LE(monitor.work.bottom, monitor.rect.bottom);
  }
}

TEST(WindowsContract, AnOwnWindowsRecordStylesOwnerAndProperties) {
  CONTRACT_REQUIRE(Capability::own_windows);
  ContractWorld world;
  auto& windows = world.platform().windows;
  TestWindow window(windows, {100, 120, 500, 420}, "Orivane contract ü");
  TestWindow owner(windows, {0, 0, 50, 50});

  const auto info = windows.info(window.handle());
  ASSERT_TRUE(info) << info.error().message;
  EXPECT_EQ(info->class_name, "OrivaneContract");
  EXPECT_EQ(info->title, "Orivane contract ü");
  EXPECT_EQ(info->rect, (Rect{100, 120, 500, 420}));
  EXPECT_EQ(info->process_id, world.platform().processes.own_process_id());
  EXPECT_TRUE(info->visible);
  EXPECT_FALSE(info->parent);
  EXPECT_TRUE(windows.is_visible(window.handle()));
  EXPECT_TRUE(windows.find_top_level("OrivaneContract"));
  EXPECT_FALSE(windows.find_child(window.handle(), "OrivaneContract"));
  EXPECT_LT(z_index(windows, window.handle()), static_cast<std::ptrdiff_t>(windows.top_level_windows().size()));
  EXPECT_EQ(windows.root_of(window.handle()), window.handle());

  ASSERT_TRUE(windows.set_rect(window.handle(), {10, 20, 210, 170}));
  EXPECT_EQ(windows.info(window.handle())->rect, (Rect{10, 20, 210, 170}));
  ASSERT_TRUE(windows.set_ex_style(window.handle(), ex_style::tool_window | ex_style::no_activate | ex_style::topmost));
  const auto styled = windows.info(window.handle())->ex_style;
  EXPECT_EQ(styled & (ex_style::tool_window | ex_style::no_activate | ex_style::topmost),
            ex_style::tool_window | ex_style::no_activate)
      << "the top-most bit follows the z-order, not the style";
  ASSERT_TRUE(windows.set_owner(window.handle(), owner.handle()));
  EXPECT_EQ(windows.info(window.handle())->owner, owner.handle());
  ASSERT_TRUE(windows.set_owner(window.handle(), WindowHandle{}));
  EXPECT_FALSE(windows.info(window.handle())->owner);
  ASSERT_TRUE(windows.set_property(window.handle(), "Orivane.Mark", 7));
  EXPECT_EQ(windows.property(window.handle(), "Orivane.Mark"), 7);
  EXPECT_FALSE(windows.property(window.handle(), "Orivane.Other"));
  ASSERT_TRUE(windows.show(window.handle(), platform::Visibility::hidden));
  EXPECT_FALSE(windows.is_visible(window.handle()));

  const WindowHandle gone = [&] {
    TestWindow brief(windows, {0, 0, 10, 10});
    return brief.handle();
  }();
  const auto missing = windows.info(gone);
  ASSERT_FALSE(missing);
  EXPECT_EQ(missing.error().code, platform::error_code::invalid_window_handle);
}

// Windows shows a layered window only once its layered attributes are set. The windows pages are shown in are never
// layered, and one asked for as layered is drawn too.
TEST(WindowsContract, EveryWindowOfOursIsDrawnOnceShown) {
  CONTRACT_REQUIRE(Capability::own_windows);
  ContractWorld world;
  auto& windows = world.platform().windows;
  const Rect rect{40, 40, 240, 190};
  const struct {
    const char* name;
    platform::NewWindow request;
    bool hosts_a_page;
  } cases[] = {
      {"an overlay's", platform::page_host_window("OrivaneContract", "overlay", rect, 0), true},
      {"the ball's", platform::page_host_window("OrivaneContract", "ball", rect, ex_style::topmost), true},
      {"a pop-up's",
       platform::page_host_window("OrivaneContractPopup", "pop-up", rect,
                                  ex_style::tool_window | ex_style::no_activate),
       true},
      {"one asked for as layered",
       {.class_name = "OrivaneContract", .title = "layered", .rect = rect, .ex_style = ex_style::layered},
       false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TestWindow window(c.request, windows);
    ASSERT_TRUE(windows.show(window.handle(), platform::Visibility::shown));
    EXPECT_TRUE(ContractWorld::drawn_when_shown(window.handle()));
    if (c.hosts_a_page) {
      EXPECT_EQ(windows.info(window.handle())->ex_style & ex_style::layered, 0u);
    }
  }
}

TEST(WindowsContract, ZOrderBandsAndThePin) {
  CONTRACT_REQUIRE(Capability::own_windows);
  ContractWorld world;
  auto& windows = world.platform().windows;
  // Hidden: Wine restacks shown windows later, from its X server's stacking events, which can undo a move to
  // the bottom; Windows keeps the order it was given either way.
  TestWindow a(windows, {0, 0, 100, 100}, "Orivane contract", false);
  TestWindow b(windows, {0, 0, 100, 100}, "Orivane contract", false);

  ASSERT_TRUE(windows.set_z_order(a.handle(), ZPlace::topmost));
  EXPECT_TRUE(top_most(windows, a.handle()));
  EXPECT_EQ(windows.top_level_windows().front(), a.handle());
  ASSERT_TRUE(windows.set_z_order(a.handle(), ZPlace::bottom));
  EXPECT_FALSE(top_most(windows, a.handle()));
  EXPECT_GT(z_index(windows, a.handle()), z_index(windows, b.handle()));

  ASSERT_TRUE(windows.pin_topmost(a.handle(), true));
  ASSERT_TRUE(windows.set_z_order(a.handle(), ZPlace::topmost));
  for (const auto place : {ZPlace::bottom, ZPlace::not_topmost}) {
    ASSERT_TRUE(windows.set_z_order(a.handle(), place));
    EXPECT_TRUE(top_most(windows, a.handle())) << "a pinned window stays in the top-most band";
  }
  ASSERT_TRUE(windows.pin_topmost(a.handle(), false));
  ASSERT_TRUE(windows.set_z_order(a.handle(), ZPlace::bottom));
  EXPECT_FALSE(top_most(windows, a.handle()));
}

TEST(WindowsContract, RegionsDecideWhereTheWindowTakesThePointer) {
  CONTRACT_REQUIRE(Capability::own_windows);
  ContractWorld world;
  auto& windows = world.platform().windows;
  TestWindow window(windows, {200, 200, 400, 400});
  ASSERT_TRUE(windows.set_z_order(window.handle(), ZPlace::topmost));
  const auto hit = [&](platform::Point point) {
    const auto found = windows.window_from_point(point);
    return found && windows.root_of(*found) == window.handle();
  };
  EXPECT_TRUE(hit({350, 350}));

  const platform::Region corner{{.rect = {0, 0, 100, 100}}};
  ASSERT_TRUE(windows.set_region(window.handle(), corner));
  EXPECT_EQ(windows.info(window.handle())->region, corner);
  EXPECT_TRUE(hit({250, 250}));
  EXPECT_FALSE(hit({350, 350}));

  ASSERT_TRUE(windows.set_region(window.handle(), platform::Region{}));
  EXPECT_FALSE(hit({250, 250})) << "an empty region lets every click through";
  ASSERT_TRUE(windows.set_region(window.handle(), std::nullopt));
  EXPECT_FALSE(windows.info(window.handle())->region);
  EXPECT_TRUE(hit({350, 350}));
}

TEST(WindowsContract, RegionShapesThatSubtractCutHoles) {
  CONTRACT_REQUIRE(Capability::own_windows);
  ContractWorld world;
  auto& windows = world.platform().windows;
  TestWindow window(windows, {200, 200, 401, 401});
  ASSERT_TRUE(windows.set_z_order(window.handle(), ZPlace::topmost));
  const auto hit = [&](platform::Point point) {
    const auto found = windows.window_from_point(point);
    return found && windows.root_of(*found) == window.handle();
  };
  using Shape = platform::RegionShape;
  const platform::Region dial{{Shape::Kind::ellipse, {0, 0, 201, 201}},
                              {Shape::Kind::ellipse, {40, 40, 161, 161}, 0, 0, Shape::Op::subtract},
                              {Shape::Kind::ellipse, {80, 80, 121, 121}}};
  ASSERT_TRUE(windows.set_region(window.handle(), dial));
  EXPECT_EQ(windows.info(window.handle())->region, dial);
  EXPECT_TRUE(hit({300, 210}));
  EXPECT_FALSE(hit({300, 250})) << "the ring's cut lets the click through";
  EXPECT_TRUE(hit({300, 300})) << "the hub put back takes it";
}

TEST(WindowsContract, PostedCommandsReturnWithoutWaiting) {
  CONTRACT_REQUIRE(Capability::own_windows);
  ContractWorld world;
  auto& windows = world.platform().windows;
  TestWindow window(windows, {0, 0, 100, 100});
  EXPECT_TRUE(windows.post_command(window.handle(), 407));
  const auto nowhere = windows.post_command(WindowHandle{0x7ff0}, 407);
  ASSERT_FALSE(nowhere);
  EXPECT_EQ(nowhere.error().code, platform::error_code::invalid_window_handle);
}

TEST(WindowsContract, ForegroundAndCommandsWithATimeOut) {
  CONTRACT_REQUIRE(Capability::own_windows);
  ContractWorld world;
  auto& windows = world.platform().windows;
  TestWindow window(windows, {0, 0, 100, 100});
  ASSERT_TRUE(windows.set_foreground(window.handle()));
  EXPECT_EQ(windows.foreground(), window.handle());
  EXPECT_TRUE(windows.send_command(window.handle(), 0x7402, generous_deadline));
  const auto nowhere = windows.send_command(WindowHandle{0x7ff0}, 0x7402, 2000ms);
  ASSERT_FALSE(nowhere);
  EXPECT_EQ(nowhere.error().code, platform::error_code::invalid_window_handle);
}

TEST(WindowsContract, OwnersThreadsAndRestoring) {
  CONTRACT_REQUIRE(Capability::own_windows);
  ContractWorld world;
  auto& windows = world.platform().windows;
  TestWindow main(windows, {0, 0, 300, 200}, "Orivane main");
  TestWindow dialog(windows, {20, 20, 120, 120}, "Orivane dialog");
  ASSERT_TRUE(windows.set_owner(dialog.handle(), main.handle()));

  EXPECT_EQ(windows.root_owner(dialog.handle()), main.handle());
  EXPECT_EQ(windows.root_owner(main.handle()), main.handle());
  EXPECT_EQ(windows.last_active_popup(dialog.handle()), dialog.handle());
  EXPECT_FALSE(windows.last_active_popup(WindowHandle{0x7ff0}));
  // Our windows share the one thread that owns them.
  EXPECT_NE(windows.window_thread(main.handle()), 0u);
  EXPECT_EQ(windows.window_thread(dialog.handle()), windows.window_thread(main.handle()));
  // A thread cannot be joined to itself.
  EXPECT_FALSE(windows.attach_input(windows.current_thread(), windows.current_thread(), true));

  ASSERT_TRUE(windows.restore(main.handle()));
  const auto restored = windows.info(main.handle()).value();
  EXPECT_TRUE(restored.visible);
  EXPECT_EQ(restored.style & platform::window_style::minimize, 0u);
  ASSERT_TRUE(windows.bring_to_top(main.handle()));
  EXPECT_FALSE(windows.restore(WindowHandle{0x7ff0}));
}

TEST(WindowsContract, AShownWindowOfOursIsNotCloaked) {
  CONTRACT_REQUIRE(Capability::own_windows);
  CONTRACT_REQUIRE(Capability::cloak_query);
  ContractWorld world;
  auto& windows = world.platform().windows;
  TestWindow window(windows, {0, 0, 100, 100});
  const auto cloaked = windows.is_cloaked(window.handle());
  ASSERT_TRUE(cloaked) << cloaked.error().message;
  EXPECT_FALSE(*cloaked);
}

TEST(ScreenContract, ACopyOfTheScreenAtTheAskedSize) {
  CONTRACT_REQUIRE(Capability::own_windows);
  ContractWorld world;
  auto& screen = world.platform().screen;
  const auto copy = screen.capture({0, 0, 64, 48}, 16, 12);
  ASSERT_TRUE(copy) << copy.error().message;
  EXPECT_EQ(copy->width, 16u);
  EXPECT_EQ(copy->height, 12u);
  ASSERT_EQ(copy->rgba.size(), 16u * 12u * 4u);
  for (std::size_t at = 3; at < copy->rgba.size(); at += 4) ASSERT_EQ(copy->rgba[at], 255);
  EXPECT_FALSE(screen.capture({10, 10, 10, 40}, 4, 4));
}

TEST(WindowsContract, ExplorersDesktopViewAndItsIconToggle) {
  CONTRACT_REQUIRE(Capability::explorer_desktop);
  ContractWorld world;
  auto& windows = world.platform().windows;
  const auto progman = windows.find_top_level("Progman");
  ASSERT_TRUE(progman);
  const auto view = windows.find_child(*progman, "SHELLDLL_DefView");
  ASSERT_TRUE(view);
  const auto list = windows.find_child(*view, "SysListView32");
  ASSERT_TRUE(list);
  EXPECT_EQ(windows.shell_window(), progman);
  const auto descendants = windows.child_windows(*progman);
  EXPECT_NE(std::find(descendants.begin(), descendants.end(), *list), descendants.end());
  const bool before = windows.is_visible(*list);
  ASSERT_TRUE(windows.send_command(*view, platform::desktop_icons_toggle_command, generous_deadline));
  EXPECT_NE(windows.is_visible(*list), before);
  ASSERT_TRUE(windows.send_command(*view, platform::desktop_icons_toggle_command, generous_deadline));
  EXPECT_EQ(windows.is_visible(*list), before);
}

// --- taskbar guard ---
TEST(WindowsContract, RegionDataSetsAndReadsBackTheSameRectangles) {
  CONTRACT_REQUIRE(Capability::own_windows);
  ContractWorld world;
  auto& windows = world.platform().windows;
  TestWindow window(windows, {200, 200, 400, 400});
  const auto read_back = [&]() -> std::optional<platform::Region> {
    const auto words = windows.region_data(window.handle());
    EXPECT_TRUE(words);
    if (!words || !*words) return std::nullopt;
    return platform::decode_region_data(**words).value();
  };
  EXPECT_EQ(read_back(), std::nullopt);

  const platform::Region banded{{.rect = {0, 0, 100, 50}}, {.rect = {0, 50, 50, 100}}};
  ASSERT_TRUE(windows.set_region_data(window.handle(), platform::encode_region_data(banded)));
  EXPECT_EQ(read_back(), banded);

  const auto damaged = windows.set_region_data(window.handle(), platform::RegionWords{32, 1, 5, 0, 0, 0, 0, 0});
  ASSERT_FALSE(damaged);
  EXPECT_EQ(damaged.error().code, platform::error_code::invalid_parameter);
  EXPECT_EQ(read_back(), banded) << "a damaged block changes nothing";

  ASSERT_TRUE(windows.set_region_data(window.handle(), platform::encode_region_data({})));
  EXPECT_EQ(read_back(), platform::Region{});
  ASSERT_TRUE(windows.set_region_data(window.handle(), std::nullopt));
  EXPECT_EQ(read_back(), std::nullopt);
}

TEST(WindowsContract, AppBarStateHoldsOnlyItsTwoBitsAndRoundTrips) {
  ContractWorld world;
  auto& windows = world.platform().windows;
  const std::uint32_t state = windows.appbar_state();
  EXPECT_EQ(state & ~(platform::appbar_state::auto_hide | platform::appbar_state::always_on_top), 0u);
  ASSERT_TRUE(windows.set_appbar_state(state));
  EXPECT_EQ(windows.appbar_state(), state);
}

TEST(WindowsContract, TheCursorGoesWhereItIsSet) {
  CONTRACT_REQUIRE(Capability::own_windows);
  ContractWorld world;
  auto& windows = world.platform().windows;
  ASSERT_TRUE(windows.set_cursor_position({37, 41}));
  EXPECT_EQ(windows.cursor_position().value(), (platform::Point{37, 41}));
}

}  // namespace
}  // namespace orivane::contract
