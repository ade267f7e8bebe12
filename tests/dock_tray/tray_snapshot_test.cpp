/*
 * Checks how the notification area is copied into a state for the page, and the JSON text made
 * from it. A simulated world supplies windows, registry and icons; the host is built over the
 * world's platform and the snapshots object over the host, so a test edits the world before
 * building them unless a change between two snapshots is the point. The tests pin the demo
 * content, the lack of side effects, the answer without toolbars, the size limit of part pictures
 * and the reuse of an icon handle.
 */
#include "dock_tray/tray_snapshot.hpp"

#include <gtest/gtest.h>

#include "core/json/json.hpp"
#include "tray_world.hpp"

namespace orivane::dock_tray {
namespace {

using testing::TrayWorld;

// The prefix runs on into the start of a PNG file in base64, so a URL with the right media type
// but other content fails. An absent URL gives false instead of being dereferenced.
bool is_png_url(const std::optional<std::string>& url) {
  return url && url->starts_with("data:image/png;base64,iVBORw0KGgo");
}

TEST(TraySnapshot, CopiesTheDemoMachinesNotificationArea) {
  TrayWorld world;
  NotificationAreaHost host(world.platform());
  TraySnapshots snapshots(host);
  const auto state = snapshots.snapshot(world.platform());
  ASSERT_TRUE(state.available);
  ASSERT_EQ(state.icons.size(), 6u);
  for (const auto& icon : state.icons) EXPECT_TRUE(is_png_url(icon.icon)) << icon.key;
  EXPECT_EQ(state.icons[0].key, "30720:1");
  EXPECT_EQ(state.icons[0].tip, "Mail 邮件\n3 封未读");
  EXPECT_NE(state.icons[0].icon, state.icons[1].icon);

  std::vector<std::string> kinds;
  for (const auto& part : state.system) kinds.push_back(part.kind);
  EXPECT_EQ(kinds, (std::vector<std::string>{"keyboard", "ime", "input", "clock", "notify"}));
  const auto& clock = state.system[3];
  EXPECT_EQ(clock.tip, "21:56\n2026/12/14");
  EXPECT_FALSE(clock.icon) << "the page draws the clock itself";
  EXPECT_EQ(clock.width, 48u);
  EXPECT_EQ(clock.height, 48u);
  EXPECT_EQ(state.system[0].tip, "触摸键盘");
  EXPECT_EQ(state.system[1].tip, "输入法模式");
  EXPECT_EQ(state.system[2].tip, "输入法");
  // Index 3 is left out because the clock carries no picture.
  for (const std::size_t pictured : {0, 1, 2, 4}) EXPECT_TRUE(is_png_url(state.system[pictured].icon)) << pictured;

  const auto json = core::json::write_value(state);
  // Comparing serialized text fixes the names and order of the keys as well as the values; the
  // long picture URL is taken from the state itself.
  EXPECT_EQ(boost::json::serialize(json.at("icons").at(3)),
            R"({"key":"30768:1","tip":"扬声器: 48%","icon":)" +
                boost::json::serialize(boost::json::value(*state.icons[3].icon)) + R"(,"hidden":false,"system":true})");
  EXPECT_EQ(boost::json::serialize(json.at("system").at(3)),
            R"({"kind":"clock","tip":"21:56\n2026/12/14","icon":null,"width":48,"height":48})");
}

TEST(TraySnapshot, ASteadySnapshotChangesNothingInTheWorld) {
  TrayWorld world;
  NotificationAreaHost host(world.platform());
  TraySnapshots snapshots(host);
  const std::string before = boost::json::serialize(world.state());
  const auto first = snapshots.snapshot(world.platform());
  // The second call runs with whatever the first left in the object, and must neither touch the
  // world nor answer differently.
  const auto second = snapshots.snapshot(world.platform());
  EXPECT_EQ(boost::json::serialize(world.state()), before);
  EXPECT_TRUE(core::json::equal(first, second));
}

// A build from 22000 up, blanks around it allowed, gives an available area with the parts quick
// and clock. 21999, a trailing letter, an empty text and a missing key give an unavailable one
// without parts.
TEST(TraySnapshot, WithoutToolbarsTheBuildDecides) {
  const struct {
    std::optional<std::string> build;
    bool available;
  } cases[] = {{"22000", true},   {" 22631 ", true}, {"21999", false},
               {"22000a", false}, {"", false},       {std::nullopt, false}};
  for (const auto& c : cases) {
    TrayWorld world;
    world.remove_toolbars();
    if (c.build) {
      world.set_build(*c.build);
    } else {
      world.edit([](boost::json::object& state) {
        state["registry"].as_object().erase("HKLM\\SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion");
      });
    }
    NotificationAreaHost host(world.platform());
    // Compared as text: the page reads the keys in this order.
    const auto json = boost::json::serialize(core::json::write_value(TraySnapshots(host).snapshot(world.platform())));
    const std::string expected = c.available
                                     ? R"({"available":true,"icons":[],"system":[)"
                                       R"({"kind":"quick","tip":"网络、音量和电池","icon":null,"width":0,"height":0},)"
                                       R"({"kind":"clock","tip":"","icon":null,"width":0,"height":0}]})"
                                     : R"({"available":false,"icons":[],"system":[]})";
    EXPECT_EQ(json, expected) << c.build.value_or("(missing)");
  }
}

// The limit is inclusive: 400 by 200 is still pictured, 401 wide or 201 high is not. A part
// without a picture still reports its real size.
TEST(TraySnapshot, PartPicturesOnlyForPartsOfAReasonableSize) {
  const struct {
    std::int64_t width;
    std::int64_t height;
    bool pictured;
  } cases[] = {{400, 200, true}, {401, 48, false}, {32, 201, false}};
  for (const auto& c : cases) {
    TrayWorld world;
    world.edit([&](boost::json::object& state) {
      for (auto& window : state["windows"].as_array()) {
        if (window.as_object()["class"] == "TIPBand") window.as_object()["client"] = {c.width, c.height};
      }
    });
    NotificationAreaHost host(world.platform());
    const auto state = TraySnapshots(host).snapshot(world.platform());
    ASSERT_EQ(state.system[0].kind, "keyboard");
    EXPECT_EQ(state.system[0].icon.has_value(), c.pictured) << c.width << "x" << c.height;
    EXPECT_EQ(state.system[0].width, static_cast<std::uint32_t>(c.width));
    EXPECT_EQ(state.system[0].height, static_cast<std::uint32_t>(c.height));
  }
}

TEST(TraySnapshot, AReusedIconHandleNeverShowsAnotherIconsPicture) {
  TrayWorld world;
  world.add_owner(0x9001, 5900);
  world.add_owner(0x9002, 5901);
  const auto icon = [](std::uint64_t owner, const char* colour) {
    auto out = TrayWorld::icon(testing::tray_toolbar, owner, 1, "");
    out["icon"] = {{"handle", 0x4444}, {"size", 16}, {"shape", "disc"}, {"color", colour}};
    return out;
  };
  // One object takes both snapshots, so a picture remembered by handle alone would come back for
  // the second owner. The two icons differ only in owner and colour.
  NotificationAreaHost host(world.platform());
  TraySnapshots snapshots(host);
  world.set_icons({icon(0x9001, "#ff0000")});
  const auto red = snapshots.snapshot(world.platform()).icons.at(0).icon;
  // The first program quits and another one's icon gets the same handle.
  world.set_icons({icon(0x9002, "#00ff00")});
  const auto green = snapshots.snapshot(world.platform()).icons.at(0).icon;
  // Both must be real pictures first, as a missing one would also differ from the other.
  ASSERT_TRUE(is_png_url(red));
  ASSERT_TRUE(is_png_url(green));
  EXPECT_NE(red, green);
}

}  // namespace
}  // namespace orivane::dock_tray
