/*
 * Runs the simulated platform's windows service through the desktop tree, styles and z-order,
 * click regions, commands, the pointer and the foreground. Tests build a SimWorld of their own, so
 * nothing carries over from one to the next. State moves by two routes: calls on the service, and
 * sim.edit, which changes the JSON world underneath it. An edit shows up in the service's next
 * answer, which is how the tests stage hung windows, scripted failures and windows of other
 * programs.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include "platform/types.hpp"
#include "support/sim_world.hpp"

namespace orivane::platform {
namespace {

using namespace std::chrono_literals;
using testing::SimWorld;

TEST(Windows, ExplorersDesktopWindowsAreThere) {
  SimWorld sim;
  auto& windows = sim.platform().windows;
  const auto progman = windows.find_top_level("Progman");
  ASSERT_TRUE(progman);
  // The tree is walked one level at a time, Progman to SHELLDLL_DefView to SysListView32, and each
  // handle found is the parent for the next search.
  const auto def_view = windows.find_child(*progman, "SHELLDLL_DefView");
  ASSERT_TRUE(def_view);
  const auto list = windows.find_child(*def_view, "SysListView32");
  ASSERT_TRUE(list);
  EXPECT_TRUE(windows.is_visible(*list));
  // root_of climbs past the view in between: the list's parent is def_view, yet the answer is
  // Progman.
  EXPECT_EQ(windows.root_of(*list), *progman);
  EXPECT_NE(windows.info(*progman)->process_id, static_cast<std::uint32_t>(::getpid()));
  EXPECT_FALSE(windows.find_child(*progman, "SysListView32"));  // direct children only
  // Unlike find_child, child_windows goes below the first level: the list is a grandchild of
  // Progman and is still returned, after its own parent.
  EXPECT_EQ(windows.child_windows(*progman), (std::vector{*def_view, *list}));
}

TEST(Windows, DesktopIconToggleAndAHungDesktop) {
  SimWorld sim;
  auto& windows = sim.platform().windows;
  const auto def_view = *windows.find_child(*windows.find_top_level("Progman"), "SHELLDLL_DefView");
  const auto list = *windows.find_child(def_view, "SysListView32");
  // The command goes to the view, but its effect is seen on the list below it. It is a toggle, so
  // the first send hides the icons and the second brings them back.
  ASSERT_TRUE(windows.send_command(def_view, desktop_icons_toggle_command, 2000ms));
  EXPECT_FALSE(windows.is_visible(list));
  ASSERT_TRUE(windows.send_command(def_view, desktop_icons_toggle_command, 2000ms));
  EXPECT_TRUE(windows.is_visible(list));

  sim.edit([&](boost::json::object& state) {
    for (auto& w : state["windows"].as_array()) {
      // The world stores a handle as a plain number, the same one WindowHandle keeps in value, so
      // the two can be compared after a cast.
      if (w.at("handle").as_int64() == static_cast<std::int64_t>(def_view.value)) w.as_object()["hung"] = true;
    }
  });
  auto sent = windows.send_command(def_view, desktop_icons_toggle_command, 2000ms);
  ASSERT_FALSE(sent);
  // A window that hangs gives a timeout error, and the toggle must not have taken effect: the list
  // is still visible on the next line.
  EXPECT_EQ(sent.error().code, error_code::timeout);
  EXPECT_TRUE(windows.is_visible(list));
  // Two answered toggles and the one that timed out make three, so a send is recorded even when
  // the window doesn't answer. The unknown handle is tried after the count and plays no part in
  // it.
  EXPECT_EQ(sim.state().at("sent_commands").as_array().size(), 3u);
  EXPECT_FALSE(windows.send_command(WindowHandle{12345}, desktop_icons_toggle_command, 2000ms));
}

TEST(Windows, OwnWindowsStylesOwnerAndZOrder) {
  SimWorld sim;
  auto& windows = sim.platform().windows;
  auto overlay = windows.create_window({.class_name = "OrivaneOverlay",
                                        .title = "Orivane",
                                        .rect = {0, 0, 1920, 1079},
                                        .ex_style = window_ex_style::app_window,
                                        .visible = true});
  ASSERT_TRUE(overlay);
  const auto progman = *windows.find_top_level("Progman");
  auto info = windows.info(*overlay);
  ASSERT_TRUE(info);
  EXPECT_EQ(info->process_id, static_cast<std::uint32_t>(::getpid()));
  ASSERT_TRUE(windows.set_owner(*overlay, progman));
  // set_ex_style replaces the whole value, so the new one is built from the current bits:
  // app_window is masked out, and the two wanted bits are added.
  ASSERT_TRUE(windows.set_ex_style(*overlay, (info->ex_style & ~window_ex_style::app_window) |
                                                 window_ex_style::tool_window | window_ex_style::no_activate));
  // The earlier info was taken before the owner and style changed, so it has to be read again.
  info = windows.info(*overlay);
  EXPECT_EQ(info->owner, progman);
  EXPECT_EQ(info->ex_style, window_ex_style::tool_window | window_ex_style::no_activate);

  // New windows open at the top of the normal band, below the top-most taskbar.
  auto order = windows.top_level_windows();
  EXPECT_EQ(order[0], *windows.find_top_level("Shell_TrayWnd"));
  EXPECT_EQ(order[1], *overlay);
  ASSERT_TRUE(windows.set_z_order(*overlay, ZPlace::bottom));
  EXPECT_EQ(windows.top_level_windows().back(), *overlay);
  // Going topmost does two things at once: the window moves ahead of the taskbar, and its extended
  // style gains the topmost bit.
  ASSERT_TRUE(windows.set_z_order(*overlay, ZPlace::topmost));
  EXPECT_EQ(windows.top_level_windows().front(), *overlay);
  EXPECT_TRUE(windows.info(*overlay)->ex_style & window_ex_style::topmost);
  // Leaving the topmost band puts the window at the head of the normal one, index 1 behind the
  // taskbar, and not back at the bottom where it was before.
  ASSERT_TRUE(windows.set_z_order(*overlay, ZPlace::not_topmost));
  EXPECT_EQ(windows.top_level_windows()[1], *overlay);
  EXPECT_FALSE(windows.info(*overlay)->ex_style & window_ex_style::topmost);

  ASSERT_TRUE(windows.set_property(*overlay, "OrivaneLabel", 3));
  EXPECT_EQ(windows.property(*overlay, "OrivaneLabel"), 3);
  // A property that was never set reads as no value, which keeps it apart from one stored as 0.
  EXPECT_FALSE(windows.property(*overlay, "Missing"));
  ASSERT_TRUE(windows.set_foreground(*overlay));
  EXPECT_EQ(windows.foreground(), *overlay);
  ASSERT_TRUE(windows.destroy_window(*overlay));
  EXPECT_FALSE(windows.info(*overlay));
  // The destroyed window held the foreground; the service then reports none and doesn't keep the
  // dead handle.
  EXPECT_FALSE(windows.foreground());
}

TEST(Windows, RegionsDecideWhereAWindowTakesClicks) {
  SimWorld sim;
  auto& windows = sim.platform().windows;
  // The window's corner is at (100, 100). Regions are given relative to that corner while
  // window_from_point takes screen points, so the probes below are 100 larger in x and y than the
  // shapes.
  auto overlay = windows.create_window({.class_name = "OrivaneOverlay", .rect = {100, 100, 600, 600}, .visible = true});
  ASSERT_TRUE(overlay);
  const auto progman_view = *windows.find_child(*windows.find_top_level("Progman"), "SHELLDLL_DefView");
  const auto desktop_list = *windows.find_child(progman_view, "SysListView32");
  EXPECT_EQ(windows.window_from_point({150, 150}), *overlay);  // no region: the whole window

  ASSERT_TRUE(windows.set_region(*overlay, Region{}));  // empty: every click passes through
  // The click lands on the icon list, the innermost window at that point, and not on Progman or
  // the view around it.
  EXPECT_EQ(windows.window_from_point({150, 150}), desktop_list);

  const Region shapes{{RegionShape::Kind::rectangle, {10, 20, 110, 70}},
                      {RegionShape::Kind::ellipse, {200, 200, 301, 301}},
                      {RegionShape::Kind::rounded, {0, 300, 101, 351}, 16, 16}};
  ASSERT_TRUE(windows.set_region(*overlay, shapes));
  EXPECT_EQ(windows.info(*overlay)->region, shapes);
  struct Probe {
    Point point;
    bool overlay_hit;
  };
  // Take 100 off each point to compare it with the shapes. (209, 169) becomes (109, 69), the last
  // point inside the rectangle that ends at 110, 70, and (210, 170) becomes (110, 70), just
  // outside. (301, 301) becomes (201, 201), within the ellipse's box but beyond its curve. (100,
  // 400) becomes (0, 300), the very corner that the rounding cuts away.
  const Probe probes[] = {
      {{110, 120}, true}, {{209, 169}, true},  {{210, 170}, false},  // rectangle edges (right/bottom exclusive)
      {{350, 350}, true}, {{301, 301}, false},                       // ellipse centre and its box corner
      {{150, 425}, true}, {{100, 400}, false},                       // rounded: middle and the cut corner
  };
  for (const auto& probe : probes) {
    EXPECT_EQ(windows.window_from_point(probe.point) == *overlay, probe.overlay_hit)
        << probe.point.x << "," << probe.point.y;
  }
  // nullopt removes the region, so the whole window takes clicks again; an empty Region would take
  // none. The next probe, (490, 490) inside the window, lies outside all three shapes set before.
  ASSERT_TRUE(windows.set_region(*overlay, std::nullopt));
  EXPECT_EQ(windows.window_from_point({590, 590}), *overlay);
  EXPECT_EQ(windows.window_from_point({100, 1050}), *windows.find_top_level("Shell_TrayWnd"));
}

// A dial: a disc with a ring cut out of it and a hub put back, each shape applied in order.
TEST(Windows, RegionShapesSubtractInOrderAndOldWorldsStillAdd) {
  SimWorld sim;
  auto& windows = sim.platform().windows;
  auto dial = windows.create_window({.class_name = "OrivanePie", .rect = {0, 0, 201, 201}, .visible = true});
  ASSERT_TRUE(dial);
  // With the dial in front of the other windows, a probe that misses it can only have been let
  // through by its region.
  ASSERT_TRUE(windows.set_z_order(*dial, ZPlace::topmost));
  using Op = RegionShape::Op;
  // All three ellipses are centred near (100, 100), with radii of about 100, 60 and 20. (100, 50)
  // is 50 from the centre: the disc adds it, the second shape removes it and the hub is too small
  // to restore it. (100, 100) is removed as well, but the hub adds it back. Order matters, since a
  // subtraction last would remove the hub too.
  const Region shapes{{RegionShape::Kind::ellipse, {0, 0, 201, 201}},
                      {RegionShape::Kind::ellipse, {40, 40, 161, 161}, 0, 0, Op::subtract},
                      {RegionShape::Kind::ellipse, {80, 80, 121, 121}}};
  ASSERT_TRUE(windows.set_region(*dial, shapes));
  EXPECT_EQ(windows.info(*dial)->region, shapes);
  const struct {
    Point point;
    bool inside;
  } probes[] = {{{100, 10}, true}, {{100, 50}, false}, {{100, 100}, true}, {{2, 2}, false}};
  for (const auto& probe : probes) {
    EXPECT_EQ(windows.window_from_point(probe.point) == *dial, probe.inside) << probe.point.x << "," << probe.point.y;
  }

  // A region stored without "op" keeps its old meaning: every shape adds.
  sim.edit([&](boost::json::object& state) {
    for (auto& w : state["windows"].as_array()) {
      if (w.at("handle").as_int64() != static_cast<std::int64_t>(dial->value)) continue;
      auto& region = w.as_object()["region"].as_array();
      EXPECT_EQ(region[1].as_object().at("op"), "subtract");
      // An adding shape is stored without the key; only a subtraction writes it.
      EXPECT_FALSE(region[0].as_object().contains("op"));
      region[1].as_object().erase("op");
    }
  });
  // The same point missed the dial while the second shape subtracted. Now that shape adds, so the
  // ring is filled.
  EXPECT_EQ(windows.window_from_point({100, 50}), *dial);
}

TEST(Windows, PostedCommandsAndAShowThatTakesTheForeground) {
  SimWorld sim;
  auto& windows = sim.platform().windows;
  const auto taskbar = *windows.find_top_level("Shell_TrayWnd");
  ASSERT_TRUE(windows.post_command(taskbar, 407));
  // The whole list is compared, so a second record or an extra key would fail here too.
  EXPECT_EQ(sim.state().at("posted_commands"),
            boost::json::parse(R"([{"handle":)" + std::to_string(taskbar.value) + R"(,"command":407}])"));
  EXPECT_FALSE(windows.post_command(WindowHandle{12345}, 407));
  // A failures entry is keyed by service and method. The call now fails for the taskbar handle
  // that worked a moment ago.
  sim.edit([](boost::json::object& state) { state["failures"] = {{"windows.post_command", {{"code", 5}}}}; });
  EXPECT_FALSE(windows.post_command(taskbar, 407));

  auto popup = windows.create_window({.class_name = "OrivanePopup", .rect = {0, 0, 10, 10}});
  ASSERT_TRUE(popup);
  const auto before = windows.foreground();
  ASSERT_TRUE(windows.show(*popup, Visibility::shown));
  EXPECT_EQ(windows.foreground(), before) << "a shown window leaves the foreground alone by default";
  // Hidden again first, so the second show makes a hidden window visible just as the first one
  // did, and only the world's flag differs.
  ASSERT_TRUE(windows.show(*popup, Visibility::hidden));
  sim.edit([](boost::json::object& state) { state["show_takes_foreground"] = true; });
  ASSERT_TRUE(windows.show(*popup, Visibility::shown));
  EXPECT_EQ(windows.foreground(), *popup);
}

TEST(Windows, DesktopViewUnderAWorkerWIsFoundByEnumeration) {
  SimWorld sim;
  sim.edit([](boost::json::object& state) {
    // Explorer moved its view from Progman to the WorkerW window.
    for (auto& w : state["windows"].as_array()) {
      if (w.at("class").as_string() == "SHELLDLL_DefView") w.as_object()["parent"] = 0x10030;
    }
  });
  auto& windows = sim.platform().windows;
  // The direct lookup under Progman now finds nothing, which is why the loop below has to ask each
  // top-level window in turn.
  EXPECT_FALSE(windows.find_child(*windows.find_top_level("Progman"), "SHELLDLL_DefView"));
  std::optional<WindowHandle> host;
  for (const auto w : windows.top_level_windows()) {
    if (windows.find_child(w, "SHELLDLL_DefView")) {
      host = w;
      break;
    }
  }
  EXPECT_EQ(host, windows.find_top_level("WorkerW"));
}

TEST(Windows, PointerComesFromTheWorldAndCanFail) {
  SimWorld sim;
  auto& windows = sim.platform().windows;
  EXPECT_EQ(*windows.cursor_position(), (Point{0, 0}));
  EXPECT_FALSE(windows.is_button_down(MouseButton::left));
  sim.edit([](boost::json::object& state) {
    state["pointer"] = boost::json::object{{"position", {640, -20}}, {"buttons", {"right", "x2"}}};
  });
  // Screen coordinates are signed: a y of -20 must come back unchanged.
  EXPECT_EQ(*windows.cursor_position(), (Point{640, -20}));
  EXPECT_FALSE(windows.is_button_down(MouseButton::left));
  EXPECT_TRUE(windows.is_button_down(MouseButton::right));
  EXPECT_TRUE(windows.is_button_down(MouseButton::x2));
  sim.edit([](boost::json::object& state) {
    state["failures"] = boost::json::object{{"windows.cursor_position", {{"code", 5}, {"message", "denied"}}}};
  });
  EXPECT_FALSE(windows.cursor_position());
}

// Other programs' windows as the running-windows list and the activation see them.
boost::json::object app_window(std::int64_t handle, std::int64_t pid, boost::json::object extra = {}) {
  boost::json::object window{{"handle", handle},
                             {"parent", 0},
                             {"owner", 0},
                             {"class", "App"},
                             {"title", "app"},
                             {"pid", pid},
                             {"rect", {0, 0, 100, 100}},
                             {"visible", true},
                             {"style", 0x10000000},
                             {"ex_style", 0}};
  // The extras go in last, so they can replace a default such as style as well as add a key such
  // as thread.
  for (auto& [key, value] : extra) window[key] = value;
  return window;
}

TEST(Windows, CloakingOwnersAndPopupsOfOtherPrograms) {
  SimWorld sim;
  sim.edit([](boost::json::object& state) {
    auto& windows = state["windows"].as_array();
    // Each window is inserted at the front, so the last one, 0x520, ends up first in the list.
    windows.emplace(windows.begin(), app_window(0x500, 700, {{"cloaked", true}, {"last_active_popup", 0x510}}));
    windows.emplace(windows.begin(), app_window(0x510, 700, {{"owner", 0x500}, {"cloaked", "fail"}}));
    windows.emplace(windows.begin(), app_window(0x520, 700, {{"last_active_popup", 0x999}}));
  });
  auto& windows = sim.platform().windows;
  EXPECT_EQ(windows.is_cloaked({0x500}).value(), true);
  // The value "fail" makes the query itself fail, so this tests for an error. The window with no
  // cloaked key, 0x520, gives a successful false instead.
  EXPECT_FALSE(windows.is_cloaked({0x510}));
  EXPECT_EQ(windows.is_cloaked({0x520}).value(), false);
  EXPECT_EQ(windows.last_active_popup({0x500}), WindowHandle{0x510});
  EXPECT_EQ(windows.last_active_popup({0x520}), WindowHandle{0x520});  // a pop-up that is gone: the window itself
  EXPECT_EQ(windows.root_owner({0x510}), WindowHandle{0x500});
  EXPECT_EQ(windows.shell_window(), windows.find_top_level("Progman"));
}

TEST(Windows, TheForegroundPolicyAndInputAttachments) {
  SimWorld sim;
  sim.edit([](boost::json::object& state) {
    auto& windows = state["windows"].as_array();
    windows.emplace(windows.begin(), app_window(0x500, 700, {{"thread", 7001}}));
    windows.emplace(windows.begin(), app_window(0x510, 800));
    state["foreground"] = 0x500;
  });
  auto& windows = sim.platform().windows;
  const auto caller = windows.current_thread();
  // The key may be missing when nothing is attached, and that counts as zero.
  const auto attachments = [&] {
    const auto state = sim.state();
    const auto* pairs = state.if_contains("input_attachments");
    return pairs != nullptr ? pairs->as_array().size() : 0u;
  };
  struct Case {
    const char* policy;
    bool attached;
    bool moves;
  };
  // "allow" moves the foreground without an attachment, and "refuse" blocks it even with one.
  // "attached" runs both ways, to show that the attachment alone decides.
  for (const Case c : {Case{"allow", false, true}, Case{"refuse", true, false}, Case{"attached", false, false},
                       Case{"attached", true, true}}) {
    // The foreground is put back to 0x500 every round, because a case that moved it would
    // otherwise leave 0x510 in front for the next.
    sim.edit([&](boost::json::object& state) {
      state["foreground_policy"] = c.policy;
      state["foreground"] = 0x500;
    });
    if (c.attached) {
      // 7001 is the thread of window 0x500, which holds the foreground at this point.
      ASSERT_TRUE(windows.attach_input(caller, 7001, true));
    }
    const auto moved = windows.set_foreground({0x510});
    EXPECT_EQ(moved.ok(), c.moves) << c.policy << " " << c.attached;
    if (!moved) {
      EXPECT_EQ(moved.error().code, error_code::access_denied);
    }
    EXPECT_EQ(windows.foreground(), WindowHandle{c.moves ? 0x510u : 0x500u});
    if (c.attached) {
      EXPECT_EQ(attachments(), 1u);
      // Detached before the next round, so that a case meant to run without an attachment doesn't
      // inherit this one.
      ASSERT_TRUE(windows.attach_input(caller, 7001, false));
    }
    EXPECT_EQ(attachments(), 0u);
  }
}

TEST(Windows, RestoringAMinimisedWindowShowsItAgain) {
  SimWorld sim;
  sim.edit([](boost::json::object& state) {
    state["windows"].as_array().emplace_back(app_window(0x500, 700, {{"style", 0x20000000}, {"visible", false}}));
  });
  auto& windows = sim.platform().windows;
  ASSERT_TRUE(windows.restore({0x500}));
  // Restoring has to change two separate things: the visible flag, which was false, and the
  // minimize bit in the style.
  const auto info = windows.info({0x500}).value();
  EXPECT_TRUE(info.visible);
  EXPECT_EQ(info.style & window_style::minimize, 0u);
}

}  // namespace
}  // namespace orivane::platform
