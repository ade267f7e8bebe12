/*
 * Drives the fence commands as a page would, by name and JSON arguments, against a simulated
 * desktop, then reads the stored config, the broadcast count and the simulated files to see what
 * each command did. Most tests follow one path: put monitors and fences into the state, call a
 * command, compare what is stored. Much turns on a fence's program_layout, whose presence marks a
 * fence the program placed and may lay out again, and whose absence marks one that belongs to the
 * person. The later tests cover window regions and the picture copies kept for fences, including
 * which files may be deleted.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <future>
#include <tuple>

#include "core/json/json.hpp"
#include "fences/fence_images.hpp"
#include "fences/region.hpp"
#include "imaging/imaging.hpp"
#include "scanner/placement.hpp"
#include "support/desk_fixture.hpp"
#include "support/eventually.hpp"

namespace orivane::testing {
namespace {

namespace json = boost::json;

// Bounds are physical pixels and the work area is logical, counted from the monitor's own corner,
// so only the work area is divided by the scale. At scale 2 it is 960 by 516; the 48 physical
// pixels between 1032 and 1080 are outside it.
scanner::MonitorInfo monitor(std::string name, std::int32_t x, double scale, bool primary) {
  return {.name = std::move(name),
          .label = "overlay",
          .x = x,
          .y = 0,
          .w = 1920,
          .h = 1080,
          .scale = scale,
          .work = {0, 0, 1920 / scale, 1032 / scale},
          .primary = primary};
}

// Starts from the program's default fence, so monitor, place, size and style hold the default
// values until a test sets them.
config::Fence fence(std::string id, std::optional<std::string> category, std::vector<std::string> items) {
  config::Fence out = config::default_fence();
  out.id = std::move(id);
  out.category = std::move(category);
  out.items = std::move(items);
  return out;
}

// Wraps the fence as the argument object of update_fence. It is written by the config type's own
// JSON writer, so a test sends every field, as a page does that returns a whole record.
std::string fence_json(const config::Fence& value) {
  return "{\"fence\": " + core::json::write_text(value, core::json::Layout::compact) + "}";
}

TEST(FenceCommands, CreateFenceChoosesMonitorTitleAndSide) {
  DeskFixture desk;
  EXPECT_TRUE(desk.call("create_fence").is_null()) << "no monitor: null, nothing made";
  EXPECT_TRUE(desk.config().fences.empty());
  desk.state.monitors.with([](auto& monitors) {
    monitors = {monitor("left", -1920, 1, false), monitor("main", 0, 2, true)};
  });
  // Only f2 has no category. The new title is numbered 2 although three fences exist, so the
  // number is not the count of all fences plus one.
  desk.edit([](state::MainState& main) {
    main.config.fences = {fence("f1", "game", {}), fence("f2", std::nullopt, {}), fence("f3", "docs", {})};
  });
  const auto made = desk.call("create_fence");
  EXPECT_EQ(made.at("title"), "我的收纳 2");
  EXPECT_EQ(made.at("monitor"), "main");
  EXPECT_EQ(made.at("w"), 300.0);
  EXPECT_EQ(made.at("h"), scanner::fence_height(0, 48));
  EXPECT_TRUE(made.at("programLayout").is_object()) << "the program placed it";
  EXPECT_TRUE(desk.config().fences_visible);
  // Asked for at a point (physical pixels; logical 200, 150 on "main" at 200 %), its title bar would stand there
  // (50, 131), but for the three fences of no monitor, shown on the primary one at 80, 80 (320 by 220), and the
  // fence made before in the middle (from 330, 230): the nearest free spot is right of the three, above that one.
  const auto at_point = desk.call("create_fence", R"({"origin": [400, 300]})");
  EXPECT_EQ((std::array{at_point.at("x").as_double(), at_point.at("y").as_double()}), (std::array{416.0, 62.0}));
  // Physical x -100 lies on "left", which spans -1920 to 0. In the next call x 5000 lies on no
  // monitor, and the primary one is taken.
  EXPECT_EQ(desk.call("create_fence", R"({"origin": [-100, 500]})").at("monitor"), "left");
  EXPECT_EQ(desk.call("create_fence", R"({"origin": [5000, 500]})").at("monitor"), "main");
  // Three fences were set up and four calls made one each; the call without a monitor added none.
  EXPECT_EQ(desk.config().fences.size(), 7u);
}

TEST(FenceCommands, UpdateReplacesKnownFencesAndDropsRepeatedItems) {
  DeskFixture desk;
  desk.edit([](state::MainState& main) { main.config.fences = {fence("f1", "game", {"a"})}; });
  // The second "a" is the repeat: the first occurrence keeps its position and the result is a, b.
  auto changed = fence("f1", "game", {"a", "b", "a"});
  changed.title = "Games";
  EXPECT_TRUE(desk.call("update_fence", fence_json(changed)).is_null());
  EXPECT_EQ(desk.config().fences[0].title, "Games");
  EXPECT_EQ(desk.config().fences[0].items, (std::vector<std::string>{"a", "b"}));
  const int broadcasts = desk.broadcasts;
  EXPECT_TRUE(desk.call("update_fence", fence_json(fence("nope", std::nullopt, {}))).is_null());
  EXPECT_EQ(desk.config().fences.size(), 1u);
  EXPECT_EQ(desk.broadcasts, broadcasts + 1) << "an unknown id still broadcasts";
  // A field of the wrong type refuses the whole fence, so the stored title is still the one from
  // the first update.
  EXPECT_EQ(desk.call("update_fence", R"({"fence": {"id": "f1", "x": "left"}})")
                .at("error")
                .as_string()
                .starts_with("invalid args `fence` for command `update_fence`"),
            true);
  EXPECT_EQ(desk.config().fences[0].title, "Games");
}

// A page sends a fence from its last snapshot; what the native side filed or moved since must survive.
TEST(FenceCommands, UpdateKeepsItemsTheNativeSideMovedSinceThePagesSnapshot) {
  DeskFixture desk;
  desk.edit([](state::MainState& main) {
    main.config.fences = {fence("f1", "game", {"a", "new", "b"}), fence("f2", "docs", {"moved"})};
  });
  // The page's order wins for what the fence still holds, giving b, a. "moved" is dropped because
  // f2 holds it by now, and "new", which the page has not seen, is appended rather than lost.
  auto stale = fence("f1", "game", {"b", "moved", "a"});
  stale.title = "Games";
  EXPECT_TRUE(desk.call("update_fence", fence_json(stale)).is_null());
  EXPECT_EQ(desk.config().fences[0].title, "Games");
  EXPECT_EQ(desk.config().fences[0].items, (std::vector<std::string>{"b", "a", "new"}));
  EXPECT_EQ(desk.config().fences[1].items, (std::vector<std::string>{"moved"}));
}

// A fence's own icon size sizes a fence of the program's anew, where it stands when there is room, else where it
// stands whole; the person's fence, and one the person resizes in the same change, keep their height.
TEST(FenceCommands, AFencesOwnIconSizeSizesTheProgramsFence) {
  const auto five = std::vector<std::string>{"a", "b", "c", "d", "e"};
  const double at48 = scanner::fence_height(five.size(), 48);
  const double at72 = scanner::fence_height(five.size(), 72);
  // The table tells a resized fence from an untouched one by these two heights; were they equal,
  // its rows would prove nothing.
  ASSERT_NE(at48, at72);
  const auto screen = monitor("main", 0, 1, true);
  config::Settings settings;
  // The top edge of the strip the dock takes on this screen, which a fence must not run under. The
  // second row ends 16 above it, too little for the taller height, so that fence has to change its
  // y.
  const double band_top = scanner::dock_space(settings, {screen}, screen).band->y;
  // `programs` says whether the fence starts out as the program's, `sent_h` is the height the page
  // sends along with the new icon size, and `stored_after` is the height expected in the config.
  struct Case {
    const char* name;
    bool programs;
    double y;
    double sent_h;
    double stored_after;
    bool moved = false;
  } cases[] = {
      {"the program's", true, 20, at48, at72},
      {"the program's, short of room above the dock", true, band_top - 16 - at48, at48, at72, true},
      {"the person's", false, 20, at48, at48},
      {"the program's, resized in the same change", true, 20, at48 + 30, at48 + 30},
  };
  for (const auto& c : cases) {
    DeskFixture desk;
    desk.state.monitors.with([&](auto& monitors) { monitors = {screen}; });
    desk.edit([&](state::MainState& main) {
      main.config.settings = settings;
      main.config.fences = {fence("f1", "game", five)};
      main.config.fences[0].monitor = "main";
      main.config.fences[0].x = 100;
      main.config.fences[0].y = c.y;
      main.config.fences[0].w = 300;
      main.config.fences[0].h = at48;
      // Presence alone makes the fence the program's; a default-constructed memory is enough here.
      if (c.programs) main.config.fences[0].program_layout.emplace();
    });
    auto changed = desk.config().fences[0];
    changed.style.icon_size = 72;
    changed.h = c.sent_h;
    // The page drops the program's memory of a fence the person resizes.
    if (c.sent_h != at48) changed.program_layout.reset();
    desk.call("update_fence", fence_json(changed));
    const config::Fence stored = desk.config().fences[0];
    EXPECT_EQ(stored.h, c.stored_after) << c.name;
    EXPECT_EQ(stored.y != c.y, c.moved) << c.name;
    // The memory outlives the change only in the first two rows. The third never had one, and the
    // fourth lost it through the resize, so its at48 + 30 is stored as sent.
    EXPECT_EQ(stored.program_layout.has_value(), c.programs && c.sent_h == at48) << c.name;
  }
}

// The page may save a fence of the program's (a new title) while it still shows the place the program gave before
// its last layout. The fault: that older place was taken as the person's move, and the fence became theirs there.
TEST(FenceCommands, APageShowingAnOlderPlaceKeepsTheProgramsNewOne) {
  const auto screen = monitor("main", 0, 1, true);
  // Both rows send x 100 while the config holds 400. With the program's memory still in the
  // record, x 100 is only an outdated drawing, so 400 stays and just the title is taken. Without
  // the memory it is a real move, so 100 is stored and the fence becomes the person's.
  struct Case {
    const char* name;
    bool person_moved;  // the page dropped the program's memory
    double x_after;
    bool programs_after;
  } cases[] = {
      {"a new title on a record from before the layout", false, 400, true},
      {"the person's move from the same record", true, 100, false},
  };
  for (const auto& c : cases) {
    DeskFixture desk;
    desk.state.monitors.with([&](auto& monitors) { monitors = {screen}; });
    desk.edit([&](state::MainState& main) {
      main.config.fences = {fence("f1", "game", {"a"})};
      auto& f = main.config.fences[0];
      f.monitor = "main";
      f.x = 100;
      f.y = 20;
      f.w = scanner::fence_width;
      f.h = scanner::fence_height(1, 0);
      f.program_layout.emplace();
    });
    // Copied before the edit below, so it keeps x 100; a copy taken after it would hold 400 and
    // leave nothing outdated to send.
    auto page_copy = desk.config().fences[0];
    // The program lays the fence out elsewhere; the page has not drawn it yet.
    desk.edit([](state::MainState& main) { main.config.fences[0].x = 400; });
    page_copy.title = "renamed";
    if (c.person_moved) page_copy.program_layout.reset();
    desk.call("update_fence", fence_json(page_copy));
    const config::Fence stored = desk.config().fences[0];
    EXPECT_EQ(stored.title, "renamed") << c.name;
    EXPECT_EQ(stored.x, c.x_after) << c.name;
    EXPECT_EQ(stored.program_layout.has_value(), c.programs_after) << c.name;
  }
}

// The fault: a rolled-up fence the person opened opened at its full height where its bar stood, its lower rows
// under the dock or below the screen, and was saved so.
TEST(FenceCommands, AFenceThePersonOpensOpensAboveTheDocksBand) {
  // In the first row the open fence would end at 286 + 420 = 706, inside the work area of 728 but
  // under the dock's band, so it moves up. In the third, 560 does not fit above the band even from
  // y 0, so it is cut. The last ends at 340 and stays as it is.
  struct Case {
    const char* name;
    double work_w, work_h;
    double y, h;
    const char* expected;  // "kept", "moved up" or "cut"
  } cases[] = {
      {"1024 x 768, low on the screen", 1024, 728, 286, 420, "moved up"},
      {"1093 x 614, low on the screen", 1093, 574, 300, 420, "moved up"},
      {"1093 x 614, resized taller than the room", 1093, 574, 40, 560, "cut"},
      {"high enough already", 1024, 728, 40, 300, "kept"},
  };
  for (const auto& c : cases) {
    DeskFixture desk;
    scanner::MonitorInfo screen = monitor("main", 0, 1, true);
    // The bounds are rebuilt from the work area plus 40 pixels of height, which gives the screens
    // in the names: 728 + 40 = 768 and 574 + 40 = 614. At scale 1 physical and logical sizes
    // agree.
    screen.w = c.work_w;
    screen.h = c.work_h + 40;
    screen.work = {0, 0, c.work_w, c.work_h};
    desk.state.monitors.with([&](auto& monitors) { monitors = {screen}; });
    std::vector<std::string> items;
    // The same 13 is passed to least_open_height below; change both together.
    for (int i = 0; i < 13; ++i) items.push_back("item" + std::to_string(i));
    desk.edit([&](state::MainState& main) {
      main.config.settings.dock_monitor = "main";
      main.config.fences = {fence("rolled", "tools", items), fence("beside", "docs", {"x"})};
      for (config::Fence& f : main.config.fences) {
        f.monitor = "main";
        f.w = scanner::fence_width;
      }
      auto& rolled = main.config.fences[0];
      // A rolled-up fence keeps its open height in h, so opening it needs no more than clearing
      // the collapsed flag.
      std::tie(rolled.x, rolled.y, rolled.h, rolled.collapsed) = std::tuple{400.0, c.y, c.h, true};
      auto& beside = main.config.fences[1];
      std::tie(beside.x, beside.y, beside.h) = std::tuple{20.0, 100.0, 200.0};
    });
    // Kept whole, so the comparison at the end catches a change to any field of the neighbour, not
    // just to its place.
    const config::Fence beside_before = desk.config().fences[1];
    auto opened = desk.config().fences[0];
    opened.collapsed = false;
    desk.call("update_fence", fence_json(opened));

    // A single copy supplies the settings and both fences, so the band and the fences compared
    // with it come from the same state.
    const config::Config config = desk.config();
    const config::Fence& stored = config.fences[0];
    const double band_top = scanner::dock_space(config.settings, {screen}, screen).band.value().y;
    EXPECT_FALSE(stored.collapsed) << c.name;
    EXPECT_FALSE(stored.program_layout) << c.name << ": opening is the person's act";
    EXPECT_GE(stored.y, 0) << c.name;
    EXPECT_LE(stored.y + stored.h, band_top) << c.name << ": runs under the dock's band";
    EXPECT_GE(stored.h, scanner::least_open_height(13, 0)) << c.name << ": less than a whole row";
    EXPECT_EQ(stored.x, 400) << c.name;
    const std::string expected = c.expected;
    if (expected == "kept") EXPECT_EQ(std::pair(stored.y, stored.h), std::pair(c.y, c.h)) << c.name;
    // Moved up means just as far as needed: the height is unchanged and the lower edge rests
    // exactly on the band.
    if (expected == "moved up") EXPECT_EQ(std::pair(stored.y, stored.h), std::pair(band_top - c.h, c.h)) << c.name;
    // Cut means the whole room is used, from the top of the screen down to the band.
    if (expected == "cut") EXPECT_EQ(std::pair(stored.y, stored.h), std::pair(0.0, band_top)) << c.name;
    EXPECT_EQ(config.fences[1], beside_before) << c.name << ": the others stay";
  }
}

TEST(FenceCommands, ANewFenceRolledUpForWantOfRoomSaysSo) {
  DeskFixture desk;
  desk.state.monitors.with([](auto& monitors) { monitors = {monitor("main", 0, 1, true)}; });
  // The person's wide fence leaves a band at the top that holds a title bar, not an open fence.
  desk.edit([](state::MainState& main) {
    // It covers the full width from y 90 to 990 of a work area 1032 high, so 90 pixels stay free
    // above it and 42 below.
    config::Fence wide = fence("wide", std::nullopt, {"x"});
    std::tie(wide.monitor, wide.x, wide.y, wide.w, wide.h) = std::tuple{"main", 0.0, 90.0, 1920.0, 900.0};
    main.config.fences = {wide};
  });
  ::testing::internal::CaptureStderr();
  const auto made = desk.call("create_fence");
  // Hands over what was written since the capture began and restores stderr, so it has to follow
  // the call directly.
  const std::string told = ::testing::internal::GetCapturedStderr();
  EXPECT_TRUE(made.at("collapsed").as_bool());
  // Two outcomes have different messages: no room for an open fence, though its bar fits, and no
  // room even for the bar. Only the first may appear here.
  EXPECT_NE(told.find("found no room open; it stands rolled up"), std::string::npos) << told;
  EXPECT_EQ(told.find("no free spot"), std::string::npos) << "its bar found room: not a full desktop\n" << told;
}

TEST(FenceCommands, DeleteKeepsItemsInTheOtherFence) {
  DeskFixture desk;
  desk.edit([](state::MainState& main) {
    main.config.fences = {fence("empty", "docs", {}), fence("games", "game", {"a", "b"}),
                          fence("other", "other", {"b", "c"})};
  });
  EXPECT_TRUE(desk.call("delete_fence", R"({"id": "empty"})").is_null());
  // The items a and b go to the fence of category "other", which already has b and c. It keeps its
  // own order and gains only a, giving b, c, a.
  EXPECT_TRUE(desk.call("delete_fence", R"({"id": "games"})").is_null());
  auto fences = desk.config().fences;
  ASSERT_EQ(fences.size(), 1u);
  EXPECT_EQ(fences[0].items, (std::vector<std::string>{"b", "c", "a"})) << "appended once each, after its own";

  // The last fence still holds items, so deleting it makes a fresh one of the same category, with
  // a new id and the same items, instead of leaving them in no fence.
  EXPECT_TRUE(desk.call("delete_fence", R"({"id": "other"})").is_null());
  fences = desk.config().fences;
  ASSERT_EQ(fences.size(), 1u);
  EXPECT_NE(fences[0].id, "other");
  EXPECT_EQ(fences[0].category, "other");
  EXPECT_EQ(fences[0].title, "其他");
  EXPECT_EQ(fences[0].items, (std::vector<std::string>{"b", "c", "a"}));

  const int broadcasts = desk.broadcasts;
  EXPECT_TRUE(desk.call("delete_fence", R"({"id": "nope"})").is_null());
  EXPECT_EQ(desk.broadcasts, broadcasts) << "an unknown id changes nothing";
}

// The fault: an organise that found nothing to file or move answered nothing, and the person heard nothing.
TEST(FenceCommands, AnOrganiseThatChangesNothingSaysSo) {
  DeskFixture desk;
  desk.state.monitors.with([](auto& all) { all = {monitor("\\\\.\\DISPLAY1", 0, 1.0, true)}; });
  desk.edit([](state::MainState& main) { main.config.system_desktop = SimWorld::desktop; });
  desk.world.put(std::string(SimWorld::desktop) + "\\report.docx", "");
  // An answer of null means something changed; a string is the sentence for the person.
  // Incremental and full runs have different sentences, so this one must not appear for a full
  // run.
  const json::value nothing_to_do(json::string("没有需要整理的文件：每个文件都已在它的框里"));
  // Looks through every fence and compares only the end of the item id, so the test depends
  // neither on the category chosen for the file nor on the form of the full id.
  const auto filed = [&desk] {
    const auto fences = desk.config().fences;
    return std::any_of(fences.begin(), fences.end(), [](const config::Fence& fence) {
      return std::any_of(fence.items.begin(), fence.items.end(),
                         [](const std::string& id) { return id.ends_with("report.docx"); });
    });
  };
  EXPECT_TRUE(desk.call("organize_now", R"({"full": false})").is_null()) << "the new file is filed";
  EXPECT_TRUE(filed());
  // The first call filed the only file on the desktop, so repeating the same call finds nothing
  // left to do.
  EXPECT_EQ(desk.call("organize_now", R"({"full": false})"), nothing_to_do);

  // A full organise that shows the hidden fences again changed what the person sees; the next one did not, yet it
  // filed every item again, which "nothing to file" would deny.
  desk.edit([](state::MainState& main) { main.config.fences_visible = false; });
  EXPECT_TRUE(desk.call("organize_now", R"({"full": true})").is_null());
  EXPECT_EQ(desk.call("organize_now", R"({"full": true})"),
            json::value(json::string("全部重新整理完成：每个文件和框都已在原位")));
}

// The position is stored as sent, a negative x included, and the state is marked dirty, yet no
// broadcast goes out.
TEST(FenceCommands, SaveBallStoresWithoutBroadcast) {
  DeskFixture desk;
  EXPECT_TRUE(desk.call("save_ball", R"({"x": -20, "y": 300})").is_null());
  EXPECT_EQ(desk.config().ball, (std::array<std::int32_t, 2>{-20, 300}));
  EXPECT_TRUE(desk.state.dirty);
  EXPECT_EQ(desk.broadcasts, 0);
}

// The array form takes four to six values; a missing corner radius counts as 0 and a missing
// ellipse flag as false. The object form ignores an unknown key such as z. A fractional height, a
// missing field, three values or seven are refused.
TEST(Regions, ReadsBothFormsAndRefusesMalformedShapes) {
  using fences::RegionRect;
  const std::pair<std::string_view, std::optional<RegionRect>> cases[] = {
      {R"([0, 0, 100, 40])", RegionRect{0, 0, 100, 40, 0, false}},
      {R"([1, 2, 3, 4, 5, true])", RegionRect{1, 2, 3, 4, 5, true}},
      {R"({"x": 1, "y": 2, "w": 3, "h": 4, "z": 9})", RegionRect{1, 2, 3, 4, 0, false}},
      {R"({"x": 10, "y": 20, "w": 100, "h": 50.5})", std::nullopt},
      {R"({"x": 10, "y": 20, "w": 100})", std::nullopt},
      {R"([1, 2, 3])", std::nullopt},
      {R"([1, 2, 3, 4, 5, true, 7])", std::nullopt},
  };
  // The text is parsed first, so each row is well-formed JSON and a refusal is about the shape
  // alone.
  for (const auto& [text, expected] : cases) {
    const auto read = fences::read_region_rect(json::parse(text));
    EXPECT_EQ(read.ok(), expected.has_value()) << text;
    if (read && expected) {
      EXPECT_EQ(*read, *expected) << text;
    }
  }
  EXPECT_EQ(fences::read_region_rect(json::parse(R"({"x": 10, "y": 20, "w": 100})")).error().message,
            "missing field `h`");
}

TEST(Regions, ShapesFollowTheSystemsCorners) {
  using Kind = platform::RegionShape::Kind;
  // Width and height become right and lower edges: 10 + 100 = 110 and 20 + 50 = 70. These edges
  // are exclusive, so column 109 is the last one inside.
  const auto plain = fences::region_shape({10, 20, 100, 50, 0, false});
  EXPECT_EQ(plain, (platform::RegionShape{Kind::rectangle, {10, 20, 110, 70}, 0, 0}));
  EXPECT_FALSE(plain.contains({110, 69}));
  EXPECT_TRUE(plain.contains({109, 69}));
  // A radius of 8 becomes a corner ellipse 16 wide and 16 high. Rounded and elliptic shapes get
  // edges one larger than the plain rectangle's, 111 and 71, and with the ellipse flag set the
  // radius is ignored.
  EXPECT_EQ(fences::region_shape({10, 20, 100, 50, 8, false}),
            (platform::RegionShape{Kind::rounded, {10, 20, 111, 71}, 16, 16}));
  EXPECT_EQ(fences::region_shape({10, 20, 100, 50, 8, true}),
            (platform::RegionShape{Kind::ellipse, {10, 20, 111, 71}, 0, 0}));
  // The two cases must stay apart: no list means the window has no region, while an empty list
  // means a region that contains nothing.
  EXPECT_EQ(fences::window_region(std::nullopt), std::nullopt);
  EXPECT_EQ(fences::window_region(std::vector<fences::RegionRect>{}), platform::Region{});
}

TEST(Regions, SetRegionAppliesTheUnionToTheCallingWindow) {
  DeskFixture desk;
  auto& windows = desk.world.platform().windows;
  auto made = windows.create_window({.class_name = "orivane-overlay", .rect = {0, 0, 1920, 1080}});
  ASSERT_TRUE(made.ok());
  // Makes the created window the one the call comes from; set_region names no window in its
  // arguments.
  desk.overlay_window = *made;
  EXPECT_TRUE(desk.call("set_region", R"({"rects": [[0, 0, 10, 10], {"x": 5, "y": 5, "w": 10, "h": 10}]})").is_null());
  // The rectangles overlap between 5 and 10 but stay two shapes. Both written forms may stand in
  // one list.
  EXPECT_EQ(windows.info(*made)->region->size(), 2u);
  EXPECT_EQ(desk.call("set_region", R"({"rects": [[0, 0, 10]]})")
                .at("error")
                .as_string()
                .starts_with("invalid args `rects` for command `set_region`"),
            true);
  EXPECT_EQ(windows.info(*made)->region->size(), 2u) << "a refused list leaves the region";
  // Null takes the region away, unlike a refused list, which leaves the old one in place.
  EXPECT_TRUE(desk.call("set_region", R"({"rects": null})").is_null());
  EXPECT_FALSE(windows.info(*made)->region.has_value());
}

// Pictures: the program's copies live in C:\data\backgrounds.
struct PictureDesk : DeskFixture {
  PictureDesk() {
    edit([](state::MainState& main) { main.config.fences = {fence("f1", "docs", {}), fence("f2", "game", {})}; });
  }
  // Every byte is 200, so the picture is plain grey. With `alpha` the first pixel alone gets an
  // alpha of 10, which is enough to make the picture count as transparent. Widening w to size_t
  // first keeps the product from being computed in 32 bits.
  void put_picture(std::string_view path, std::uint32_t w, std::uint32_t h, bool alpha) {
    imaging::Image image{w, h, std::vector<std::uint8_t>(std::size_t{w} * h * 4, 200)};
    if (alpha) image.pixels[3] = 10;
    const auto png = imaging::encode_png(image, alpha ? imaging::PixelLayout::rgba : imaging::PixelLayout::rgb);
    world.put(path, std::string(png->begin(), png->end()));
  }
  json::value pick(std::string_view id, std::optional<std::string> picked) {
    // The answer is prepared before the call, which waits for its dialog, and the returned object
    // is held in a name so that it lives until the call is over. nullopt stands for a dialog
    // closed without a choice.
    auto answering = answer_dialog(std::move(picked));
    // The id is put into the JSON unescaped, so it must hold no quote or backslash; the test with
    // such an id calls the command directly.
    return call("pick_fence_image", "{\"id\": \"" + std::string(id) + "\"}");
  }
};

TEST(FencePictures, PickStoresShrunkCopiesAndDropsTheOldOne) {
  PictureDesk desk;
  // The upper-case extension is deliberate input: it has to be recognised like the lower-case one.
  desk.put_picture("C:\\pics\\big.PNG", 4000, 3000, false);
  desk.put_picture("C:\\pics\\glass.png", 50, 20, true);
  desk.world.put("C:\\pics\\anim.gif", "GIF89a-bytes");
  const auto first = desk.pick("f1", "C:\\pics\\big.PNG");
  ASSERT_TRUE(first.is_string());
  const std::string stored(first.as_string());
  EXPECT_TRUE(stored.starts_with("C:\\data\\backgrounds\\f1-")) << stored;
  EXPECT_TRUE(stored.ends_with(".jpg"));
  const auto decoded = imaging::decode_image(
      [&] {
        auto b = *desk.world.platform().files.read_file(stored);
        return std::vector<std::uint8_t>(b.begin(), b.end());
      }(),
      "jpg", imaging::FormatChoice::extension_only);
  // 4000 by 3000 is scaled by 0.4 to 1600 by 1200, keeping its proportions. An opaque picture is
  // stored as JPEG, while the transparent one below stays PNG because JPEG has no alpha channel.
  EXPECT_EQ(decoded->image.width, 1600u);
  EXPECT_EQ(decoded->image.height, 1200u);

  EXPECT_TRUE(std::string(desk.pick("f1", "C:\\pics\\glass.png").as_string()).ends_with(".png"));
  EXPECT_FALSE(desk.world.platform().files.exists(stored)) << "the replaced copy is deleted";
  // These bytes are no decodable picture, so finding them unchanged shows that a GIF is copied as
  // it is rather than encoded again.
  const auto gif = desk.pick("f2", "C:\\pics\\anim.gif");
  EXPECT_EQ(*desk.world.platform().files.read_file(gif.as_string()), "GIF89a-bytes");

  // From here on each pick fails: content that is no picture, a name without extension, a missing
  // file, a cancelled dialog and an unknown id. All answer null and leave the config equal to this
  // copy.
  const auto before = desk.config();
  desk.world.put("C:\\pics\\fake.jpg", "not a picture");
  desk.world.put("C:\\pics\\noext", "x");
  EXPECT_TRUE(desk.pick("f1", "C:\\pics\\fake.jpg").is_null());
  EXPECT_TRUE(desk.pick("f1", "C:\\pics\\noext").is_null());
  EXPECT_TRUE(desk.pick("f1", "C:\\pics\\missing.png").is_null());
  EXPECT_TRUE(desk.pick("f1", std::nullopt).is_null());
  EXPECT_TRUE(desk.call("pick_fence_image", R"({"id": "..\\..\\evil"})").is_null())
      << "an unknown id is refused before any dialog or file";
  EXPECT_EQ(desk.config(), before);
  // What remains is the PNG of f1 and the GIF of f2, so the failed picks left no stray copies.
  EXPECT_EQ(desk.world.platform().files.list("C:\\data\\backgrounds")->size(), 2u);
}

// With a fence's picture dialog open, the dock's button opened a second modal dialog on another thread. It is refused
// with a word to the person, and the open one is answered as before.
TEST(FencePictures, ASecondFileDialogWhileTheFencesIsOpenIsRefused) {
  PictureDesk desk;
  desk.put_picture("C:\\pics\\glass.png", 50, 20, true);
  // The command blocks until its dialog is answered, so it runs on its own thread while the test
  // goes on.
  auto picking = std::async(std::launch::async, [&] { return desk.call("pick_fence_image", R"({"id": "f1"})"); });
  // The second call may start only once the first dialog is really open, or the two could change
  // places.
  ASSERT_TRUE(testing_support::eventually([&] { return !desk.app.dialogs().pending().empty(); }));
  auto second = std::async(std::launch::async, [&] { return desk.call("pick_launch_target"); });
  const bool answered = second.wait_for(testing_support::generous_deadline) == std::future_status::ready;
  // Cancelling has to come before the assertion: a failed one returns from the test, and the
  // futures from std::async then wait in their destructors for threads still blocked on a dialog.
  if (!answered) desk.app.dialogs().cancel_all();  // a second dialog opened and waits: let both go
  ASSERT_TRUE(answered) << "a second dialog opened";
  EXPECT_EQ(second.get(), rejected("已经打开了一个选择文件的窗口，请先在那里选好或取消"));
  EXPECT_EQ(desk.app.dialogs().pending().size(), 1u) << "no second dialog";
  ASSERT_TRUE(desk.app.dialogs().answer(desk.app.dialogs().pending().front().id, {true, "C:\\pics\\glass.png"}));
  EXPECT_TRUE(picking.get().is_string());
  auto answering = desk.answer_dialog("C:\\Tools\\app.exe");
  EXPECT_EQ(desk.call("pick_launch_target"), "C:\\Tools\\app.exe") << "once answered, a dialog opens again";
}

TEST(FencePictures, OnlyOwnUnusedCopiesAreEverDeleted) {
  PictureDesk desk;
  desk.world.put("C:\\data\\backgrounds\\shared.jpg", "x");
  desk.world.put("C:\\pics\\mine.jpg", "x");
  desk.world.put("C:\\data\\config.json", "{}");
  // Sends the path through update_fence, as a page could, so the program has not chosen it itself.
  // The index relies on f1 being first and f2 second.
  const auto set_image = [&](const char* id, std::string image) {
    auto changed = desk.config().fences[std::string_view(id) == "f1" ? 0 : 1];
    changed.style.image = std::move(image);
    EXPECT_TRUE(desk.call("update_fence", fence_json(changed)).is_null());
  };
  set_image("f1", "C:\\data\\backgrounds\\shared.jpg");
  set_image("f2", "C:\\data\\backgrounds\\shared.jpg");
  // Both fences show the same file, so clearing one must leave it; it goes only when the last
  // fence using it is cleared.
  EXPECT_TRUE(desk.call("clear_fence_image", R"({"id": "f1"})").is_null());
  EXPECT_TRUE(desk.world.platform().files.exists("C:\\data\\backgrounds\\shared.jpg")) << "still shown by f2";
  EXPECT_TRUE(desk.call("clear_fence_image", R"({"id": "f2"})").is_null());
  EXPECT_FALSE(desk.world.platform().files.exists("C:\\data\\backgrounds\\shared.jpg"));

  // A path from the page that leaves the folder, or is no plain file in it, is never deleted.
  std::filesystem::create_directories(desk.world.host("C:\\data\\backgrounds\\sub"));
  desk.world.put("C:\\data\\backgrounds\\sub\\deep.jpg", "x");
  // The link lies directly in the backgrounds folder but leads to the config file, so a check of
  // the path's text alone would take it for an ordinary copy.
  std::filesystem::create_symlink(desk.world.host("C:\\data\\config.json"),
                                  desk.world.host("C:\\data\\backgrounds\\link.jpg"));
  for (const char* image :
       {"C:\\data\\backgrounds\\..\\config.json", "C:\\data\\backgrounds\\sub\\deep.jpg",
        "C:\\data\\backgrounds\\link.jpg", "C:\\pics\\mine.jpg", "C:\\data\\backgrounds/../config.json"}) {
    set_image("f1", image);
    EXPECT_TRUE(desk.call("delete_fence", R"({"id": "f1"})").is_null());
    // Puts f1 back at the front, where set_image expects it, for the next path.
    desk.edit(
        [](state::MainState& main) { main.config.fences.insert(main.config.fences.begin(), fence("f1", "docs", {})); });
  }
  // Checked after the whole loop, so one deletion by either command in any round would show here.
  EXPECT_TRUE(desk.world.platform().files.exists("C:\\data\\config.json"));
  EXPECT_TRUE(desk.world.platform().files.exists("C:\\data\\backgrounds\\sub\\deep.jpg"));
  EXPECT_TRUE(desk.world.platform().files.exists("C:\\data\\backgrounds\\link.jpg"));
  EXPECT_TRUE(desk.world.platform().files.exists("C:\\pics\\mine.jpg"));
  // Picture copies carry the fence id at the start of their file name, so an id with a path
  // separator could lead out of the folder. Ids of letters, digits and hyphens pass.
  EXPECT_FALSE(fences::is_safe_name_part("..\\x"));
  EXPECT_TRUE(fences::is_safe_name_part("fence-1700000000000-1a"));
}

}  // namespace
}  // namespace orivane::testing
