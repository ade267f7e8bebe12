/*
 * Puts values that are out of range, misspelt or duplicated through the normalising functions and
 * compares what comes out. normalize_config works on the spaces and the active space and returns
 * whether it changed something; normalize_settings and clamp_liquid_params correct their argument
 * in place. Correction never fails: a bad value becomes a default or the nearest permitted one,
 * and list entries are dropped or blanked. The last test covers a limit that is applied when the
 * value is used, with the stored number left alone.
 */
#include "config/normalize.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "config/usage_limits.hpp"

namespace orivane::config {
namespace {

// Spaces with the same id also get the same name, so a test that has to tell duplicates apart must
// rename one.
std::vector<Space> spaces_with_ids(std::initializer_list<const char*> ids) {
  std::vector<Space> spaces;
  for (const char* id : ids) spaces.push_back(Space{.id = id, .name = std::string("name ") + id});
  return spaces;
}

std::vector<std::string> ids_of(const std::vector<Space>& spaces) {
  std::vector<std::string> ids;
  for (const Space& space : spaces) ids.push_back(space.id);
  return ids;
}

// The system space must exist and come first, ids must be unique, and the active space must be one
// of those kept. The others keep their order.
TEST(NormalizeConfig, SpacesTable) {
  struct Case {
    std::vector<Space> spaces;
    std::string active;
    std::vector<std::string> ids;
    std::string active_after;
  };
  // One system space and s1 to s11, more than are kept.
  std::vector<Space> twelve;
  for (int i = 0; i < 12; ++i) twelve.push_back(Space{.id = i == 0 ? "system" : "s" + std::to_string(i)});
  // In the row of twelve, the system space and the next eight stay, nine in all; the active s11 is
  // among those cut, so the system space becomes active. In the last row System is an ordinary
  // space beside system, and it can stay active.
  const Case cases[] = {
      {spaces_with_ids({"a", "system", "b"}), "b", {"system", "a", "b"}, "b"},
      {{}, "a", {"system"}, "system"},
      {spaces_with_ids({"", ""}), "", {"system"}, "system"},
      {spaces_with_ids({"system", "a", "a", "b"}), "a", {"system", "a", "b"}, "a"},
      {spaces_with_ids({"a", "b"}), "b", {"system", "a", "b"}, "b"},
      {twelve, "s11", {"system", "s1", "s2", "s3", "s4", "s5", "s6", "s7", "s8"}, "system"},
      {spaces_with_ids({"System", "system"}), "System", {"system", "System"}, "System"},  // ids compare exactly
  };
  for (const Case& c : cases) {
    Config config = default_config();
    config.spaces = c.spaces;
    config.active_space = c.active;
    // Every row breaks at least one rule, so each must report a change.
    EXPECT_TRUE(normalize_config(config)) << c.active;
    EXPECT_EQ(ids_of(config.spaces), c.ids);
    EXPECT_EQ(config.active_space, c.active_after);
  }
}

TEST(NormalizeConfig, DuplicateKeepsTheFirstOccurrence) {
  Config config = default_config();
  config.spaces = spaces_with_ids({"system", "a", "a"});
  // Both copies were named "name a", so without this the test could not see which one was kept.
  config.spaces[2].name = "second";
  normalize_config(config);
  EXPECT_EQ(config.spaces[1].name, "name a");
}

TEST(NormalizeConfig, SystemSpaceGetsItsFixedFieldsAndKeepsTheRest) {
  Config config = default_config();
  // This reference is used only before normalising, which may rebuild the list; the checks below
  // index the list again.
  Space& system = config.spaces[0];
  system.path = "D:\\Desk";
  system.sync_system = true;
  system.own_dock = false;
  system.name = "Mine";
  system.scan_drive = true;
  system.pins.push_back({.id = "pin-1"});
  EXPECT_TRUE(normalize_config(config));
  EXPECT_EQ(config.spaces[0].path, "");
  EXPECT_FALSE(config.spaces[0].sync_system);
  EXPECT_TRUE(config.spaces[0].own_dock);
  EXPECT_EQ(config.spaces[0].name, "Mine");
  EXPECT_TRUE(config.spaces[0].scan_drive);
  EXPECT_EQ(config.spaces[0].pins.size(), 1u);
}

// A second space with its own folder and a fence breaks no rule, so the result is false and the
// whole configuration compares equal.
TEST(NormalizeConfig, NormalConfigIsLeftAlone) {
  Config config = default_config();
  config.spaces.push_back(Space{.id = "work", .path = "D:\\Work", .fences = {default_fence()}});
  config.active_space = "work";
  const Config before = config;
  EXPECT_FALSE(normalize_config(config));
  EXPECT_EQ(config, before);
}

// The stored key is tried first, then the fallback, then Alt+Q. An accepted key is rewritten in
// one spelling, so "ctrl + shift + 7" becomes Ctrl+Shift+7. Alt+F4 is well formed but refused,
// which is why the second row ends with its fallback.
TEST(NormalizeSettings, HotkeyTable) {
  struct Case {
    const char* stored;
    const char* fallback;
    const char* expected;
  };
  const Case cases[] = {
      {"alt+q", "", "Alt+Q"},
      {"Alt+F4", "Ctrl+Alt+P", "Ctrl+Alt+P"},
      {"ctrl + shift + 7", "", "Ctrl+Shift+7"},
      {"not a key", "", "Alt+Q"},
      {"", "also not", "Alt+Q"},
  };
  for (const Case& c : cases) {
    Settings settings = default_settings();
    settings.pie_hotkey = c.stored;
    normalize_settings(settings, c.fallback);
    EXPECT_EQ(settings.pie_hotkey, c.expected) << c.stored;
  }
}

TEST(NormalizeSettings, PieExcludeBecomesDistinctProgramNames) {
  Settings settings = default_settings();
  // The path is cut to its file name, put in lower case and given .exe if it has none. So "foo"
  // becomes foo.exe, a duplicate of the first entry, and the blank entry is dropped.
  settings.pie_exclude = {"C:\\Program Files\\Foo.EXE", "foo", "   ", "bar"};
  normalize_settings(settings, "");
  EXPECT_EQ(settings.pie_exclude, (std::vector<std::string>{"foo.exe", "bar.exe"}));

  settings.pie_exclude.clear();
  for (int i = 0; i < 70; ++i) settings.pie_exclude.push_back("p" + std::to_string(i));
  normalize_settings(settings, "");
  ASSERT_EQ(settings.pie_exclude.size(), 64u);
  // The first 64 of the 70 names stay, p0 to p63.
  EXPECT_EQ(settings.pie_exclude.back(), "p63.exe");
}

// Words have to match exactly: "hold " with its trailing space is not trimmed but falls back to
// tap. The colour is a permitted value and shows that good ones are left alone.
TEST(NormalizeSettings, EnumeratedValuesFallBack) {
  Settings settings = default_settings();
  settings.pie_slots = 7;
  settings.pie_style = "Ring";
  settings.pie_color = "dark";
  settings.pie_material = "glass";
  settings.pie_trigger = "hold ";
  normalize_settings(settings, "");
  EXPECT_EQ(settings.pie_slots, 8u);
  EXPECT_EQ(settings.pie_style, "ring");
  EXPECT_EQ(settings.pie_color, "dark");
  EXPECT_EQ(settings.pie_material, "liquid");
  EXPECT_EQ(settings.pie_trigger, "tap");
}

TEST(NormalizeSettings, SizesSnapToTheirSteps) {
  // Pie sizes go to the nearest ten, halves upwards, within 80 to 120: 84 gives 80 and 85 gives
  // 90.
  const std::pair<std::uint32_t, std::uint32_t> pie_sizes[] = {{0, 80},    {84, 80},   {85, 90},   {104, 100},
                                                               {105, 110}, {114, 110}, {115, 120}, {250, 120}};
  // Icon sizes go down to a step of 4, within 36 to 80: 79 gives 76 although 80 is nearer.
  const std::pair<std::uint32_t, std::uint32_t> switcher_icons[] = {{0, 36}, {50, 48}, {52, 52}, {79, 76}, {200, 80}};
  for (const auto& [stored, expected] : pie_sizes) {
    Settings settings = default_settings();
    settings.pie_size = stored;
    normalize_settings(settings, "");
    EXPECT_EQ(settings.pie_size, expected) << stored;
  }
  for (const auto& [stored, expected] : switcher_icons) {
    Settings settings = default_settings();
    settings.switcher_icon = stored;
    normalize_settings(settings, "");
    EXPECT_EQ(settings.switcher_icon, expected) << stored;
  }
}

// A bad entry becomes an empty slot and is not removed, because removing it would shift the
// entries after it to other places on the pie.
TEST(NormalizeSettings, PieItemsAreCheckedAndSizedToTheSlots) {
  using Items = std::vector<std::optional<PieEntry>>;
  Settings settings = default_settings();
  settings.pie_slots = 8;
  // With 8 slots the list holds six entries, so the last two given here are cut. An unknown action
  // and an unknown kind are blanked, while an item id of 512 characters is still accepted.
  settings.pie_items = Items{PieEntry{"action", "reboot"},
                             PieEntry{"pin", ""},
                             PieEntry{"other", "x"},
                             PieEntry{"item", std::string(512, 'i')},
                             std::nullopt,
                             PieEntry{"pin", "p"},
                             PieEntry{"action", "taskmgr"},
                             PieEntry{"item", std::string(513, 'i')}};
  normalize_settings(settings, "");
  EXPECT_EQ(*settings.pie_items, (Items{std::nullopt, std::nullopt, std::nullopt,
                                        PieEntry{"item", std::string(512, 'i')}, std::nullopt, PieEntry{"pin", "p"}}));

  // A list that is too short is filled with empty slots up to six, and the entries given keep
  // their places.
  settings.pie_items = Items{PieEntry{"pin", "a"}, PieEntry{"pin", "b"}, PieEntry{"pin", "c"}};
  normalize_settings(settings, "");
  EXPECT_EQ(*settings.pie_items, (Items{PieEntry{"pin", "a"}, PieEntry{"pin", "b"}, PieEntry{"pin", "c"}, std::nullopt,
                                        std::nullopt, std::nullopt}));

  settings.pie_items.reset();  // absent: the pie follows the dock
  normalize_settings(settings, "");
  EXPECT_FALSE(settings.pie_items.has_value());
}

// Finite values go to the nearest bound: amp 0.2 rises to 1, range 100 falls to 80. Values that
// are not finite take the default instead, even minus infinity, which could have gone to the lower
// bound. NaN needs its own check, since it compares false with both bounds.
TEST(ClampLiquidParams, RangesAndNonFiniteValues) {
  LiquidParams liquid;
  liquid.amp = 0.2;
  liquid.range = 100;
  liquid.speed = 3;
  liquid.lag = -5;
  liquid.refract = 4.25;
  liquid.glow = std::numeric_limits<double>::quiet_NaN();
  liquid.ripple = -std::numeric_limits<double>::infinity();
  clamp_liquid_params(liquid);
  LiquidParams expected;
  expected.amp = 1;
  expected.range = 80;
  expected.speed = 2;
  expected.lag = 0;
  expected.refract = 4.25;
  // NaN is not equal even to itself, so a glow left as NaN would fail this comparison.
  EXPECT_EQ(liquid, expected);  // glow and ripple back at their defaults
}

// The largest stored value does not fit a signed 64-bit count of milliseconds, so it has to be
// bounded before it is converted; the other way round it could come out negative.
TEST(UsageLimits, SysmonIntervalIsBoundedWhereUsed) {
  const std::pair<std::uint64_t, std::chrono::milliseconds> cases[] = {
      {0, min_sysmon_interval},
      {1000, std::chrono::milliseconds{1000}},
      {5000, std::chrono::milliseconds{5000}},
      {std::numeric_limits<std::uint64_t>::max(), max_sysmon_interval}};
  for (const auto& [stored, expected] : cases) {
    Settings settings = default_settings();
    settings.sysmon_interval_ms = stored;
    EXPECT_EQ(effective_sysmon_interval(settings), expected) << stored;
  }
}

}  // namespace
}  // namespace orivane::config
