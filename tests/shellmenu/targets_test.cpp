#include "shellmenu/targets.hpp"

#include <gtest/gtest.h>

#include <limits>

#include "shellmenu/menu_world.hpp"
#include "shellmenu/shell_menu_commands.hpp"

namespace orivane::shellmenu {
namespace {

using platform::Point;

TEST(ResolveMenuTarget, AnItemWinsOverAPinAndGoneOnesAreNamed) {
  scanner::ItemMap items;
  items["c:\\d\\a.txt"].path = "C:\\d\\A.txt";
  const std::vector<config::Pin> pins{{"pin-1", "App", "C:\\Tools\\App.LNK", "", std::nullopt, false}};
  struct Case {
    std::optional<std::string> item;
    std::optional<std::string> pin;
    std::string path;  // or the error text
    bool from_pin = false;
  };
  const Case cases[] = {
      {"c:\\d\\a.txt", "pin-1", "C:\\d\\A.txt"},
      {std::nullopt, "pin-1", "C:\\Tools\\App.LNK", true},
      {"c:\\d\\gone.txt", "pin-1", std::string(item_gone_text)},
      {std::nullopt, "pin-9", std::string(pin_gone_text)},
      {std::nullopt, std::nullopt, std::string(no_target_text)},
  };
  for (const auto& c : cases) {
    const auto target = resolve_menu_target(items, pins, c.item, c.pin);
    if (target) {
      EXPECT_EQ(target->path, c.path);
      EXPECT_EQ(target->pin, c.from_pin);
    } else {
      EXPECT_EQ(target.error().message, c.path);
    }
  }
}

TEST(FollowPinShortcut, AShortcutStandsForAnExistingTargetOnly) {
  testing::MenuWorld world;
  auto& platform = world.platform();
  world.put("C:\\Tools\\app.exe", "MZ");
  ASSERT_TRUE(platform.shell.write_shortcut("C:\\Tools\\App.LNK", {"C:\\Tools\\app.exe", "", "", "", ""}));
  ASSERT_TRUE(platform.shell.write_shortcut("C:\\Tools\\Old.lnk", {"C:\\Tools\\gone.exe", "", "", "", ""}));
  const std::pair<std::string, std::string> cases[] = {
      {"C:\\Tools\\App.LNK", "C:\\Tools\\app.exe"},
      {"C:\\Tools\\Old.lnk", "C:\\Tools\\Old.lnk"},
      {"C:\\Tools\\app.exe", "C:\\Tools\\app.exe"},
      {"C:\\Tools\\missing.lnk", "C:\\Tools\\missing.lnk"},
  };
  for (const auto& [target, expected] : cases) {
    EXPECT_EQ(follow_pin_shortcut(platform.shell, platform.files, target), expected) << target;
  }
}

TEST(WindowScaleFactor, TurnsPagePointsIntoClampedScreenPoints) {
  constexpr auto top = std::numeric_limits<std::int32_t>::max();
  constexpr auto bottom = std::numeric_limits<std::int32_t>::min();
  const double nan = std::numeric_limits<double>::quiet_NaN();
  struct Case {
    std::optional<double> scale;
    std::optional<Point> inner;
    double x;
    double y;
    Point expected;
  };
  const Case cases[] = {
      {1.5, Point{1920, 0}, 10.5, 20, {1936, 30}},
      {std::nullopt, std::nullopt, 3.5, -2.5, {4, -3}},  // halves away from zero
      {1.0, Point{top - 5, bottom + 5}, 100, -100, {top, bottom}},
      {2.0, Point{10, 10}, 1e300, -1e300, {top, bottom + 10}},  // the product is clamped before the sum
      {1.0, Point{10, 20}, nan, 1, {10, 21}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(window_scale_factor(c.scale, c.inner, c.x, c.y), c.expected) << c.x << "," << c.y;
  }
}

TEST(SeenMenuLabels, KeepsTopLevelLabelsOnceAndStopsAtTwoHundred) {
  SeenMenuLabels seen;
  ShellItem separator;
  separator.separator = true;
  ShellItem send{0, "发送到", "", "", {}, false, false, false, {ShellItem{3, "桌面"}}};
  seen.note({ShellItem{1, "打开"}, separator, send, ShellItem{2, "打开"}});
  EXPECT_EQ(seen.copy(), (std::vector<std::string>{"打开", "发送到"}));
  std::vector<ShellItem> many;
  for (int i = 0; i < 300; ++i) many.push_back(ShellItem{1, "项 " + std::to_string(i)});
  seen.note(many);
  const auto labels = seen.copy();
  EXPECT_EQ(labels.size(), SeenMenuLabels::limit);
  EXPECT_EQ(labels.back(), "项 197");
}

}  // namespace
}  // namespace orivane::shellmenu
