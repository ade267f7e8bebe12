#include "taskbar/restore.hpp"

#include <gtest/gtest.h>

#include "taskbar_world.hpp"

namespace orivane::taskbar {
namespace {

using platform::MonitorDesc;
using platform::Rect;
using platform::RegionWords;

SavedWindow bar(std::uint64_t handle, std::string class_name, Rect rect) {
  return {handle, 4120, std::move(class_name), rect, true, std::nullopt};
}

constexpr std::string_view primary = "Shell_TrayWnd";
constexpr std::string_view secondary = "Shell_SecondaryTrayWnd";

// Three monitors in a row; Explorer restarted and made new windows (new handles), one of them resized.
TEST(MatchSavedWindows, FindsTaskbarsAgainAfterExplorerRestarted) {
  const std::vector<MonitorDesc> monitors{
      {"1", {0, 0, 1920, 1080}}, {"2", {1920, 0, 3840, 1080}}, {"3", {3840, 0, 5760, 1080}}};
  const std::vector<SavedWindow> saved{
      bar(1, std::string(primary), {0, 1032, 1920, 1080}),
      bar(2, std::string(secondary), {1920, 1040, 3840, 1080}),
      bar(3, std::string(secondary), {3840, 1040, 5760, 1080}),
  };
  const struct {
    const char* name;
    std::vector<SavedWindow> current;
    std::vector<std::optional<std::size_t>> expected;
  } cases[] = {
      {"same windows, moved",
       {bar(1, std::string(primary), {0, 0, 1920, 48}), bar(3, std::string(secondary), {})},
       {0, 2}},
      {"new handles, same rectangles",
       {bar(11, std::string(secondary), {3840, 1040, 5760, 1080}),
        bar(12, std::string(primary), {0, 1032, 1920, 1080})},
       {2, 0}},
      {"new secondary of another size on the third monitor takes that monitor's entry",
       {bar(13, std::string(secondary), {3840, 1000, 5760, 1080})},
       {2}},
      {"an exact match is not taken by a class-only match listed before it",
       {bar(14, std::string(secondary), {1920, 1000, 3840, 1080}), bar(2, std::string(secondary), {})},
       {std::nullopt, 1}},
      {"no saved entry of that class on its monitor",
       {bar(15, std::string(primary), {1920, 1032, 3840, 1080})},
       {std::nullopt}},
      {"an unknown class", {bar(16, "Other", {0, 1032, 1920, 1080})}, {std::nullopt}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(match_saved_windows(saved, c.current, monitors), c.expected) << c.name;
  }
}

TEST(RestoreSavedWindows, PutsRegionRectangleAndVisibilityBack) {
  testing::TaskbarWorld world;
  auto& windows = world.platform().windows;
  const RegionWords strip = platform::encode_region_data({{.rect = {1700, 0, 1920, 48}}});
  ASSERT_TRUE(windows.set_region_data({testing::primary_bar}, strip));
  ASSERT_TRUE(windows.set_rect({testing::secondary_bar}, {1920, 0, 3200, 40}));

  const struct {
    const char* name;
    std::optional<RegionWords> saved;
    std::optional<RegionWords> expected;
  } cases[] = {
      {"no region", std::nullopt, std::nullopt},
      {"header alone: an empty region", RegionWords{32, 1, 0, 0, 0, 0, 0, 0}, RegionWords{32, 1, 0, 0, 0, 0, 0, 0}},
      {"seven words remove the region", RegionWords{32, 1, 0, 0, 0, 0, 0}, std::nullopt},
      {"a rectangle", platform::encode_region_data({{.rect = {0, 0, 10, 10}}}),
       platform::encode_region_data({{.rect = {0, 0, 10, 10}}})},
      {"a damaged block leaves the window's region", RegionWords{32, 1, 9, 0, 0, 0, 0, 0, 1}, strip},
  };
  for (const auto& c : cases) {
    ASSERT_TRUE(windows.set_region_data({testing::primary_bar}, strip));
    ASSERT_TRUE(windows.show({testing::secondary_bar}, platform::Visibility::shown));
    auto saved_primary = bar(testing::primary_bar, std::string(primary), {0, 1032, 1920, 1080});
    saved_primary.region = c.saved;
    auto saved_secondary = bar(testing::secondary_bar, std::string(secondary), {1920, 984, 3200, 1024});
    saved_secondary.visible = false;
    restore_saved_windows(world.platform(), {saved_primary, saved_secondary});
    EXPECT_EQ(world.region_words(testing::primary_bar), c.expected) << c.name;
    EXPECT_EQ(world.info(testing::secondary_bar).rect, (Rect{1920, 984, 3200, 1024}));
    EXPECT_FALSE(world.info(testing::secondary_bar).visible);
  }
}

TEST(RestoreTaskbarFromRecovery, SendsTheSavedAppBarStateOnlyWhenThereIsOneAndDeletesTheRecord) {
  testing::TaskbarWorld world;
  const std::string path = "C:\\Data\\taskbar-recovery.json";
  for (const std::optional<std::uint32_t> saved : {std::optional<std::uint32_t>{3}, std::optional<std::uint32_t>{}}) {
    world.put(path, "{}");
    ASSERT_TRUE(world.platform().windows.set_appbar_state(1));
    restore_taskbar_from_recovery(world.platform(), {{}, saved}, path);
    EXPECT_EQ(world.appbar(), saved.value_or(1));
    EXPECT_FALSE(world.platform().files.exists(path));
  }
}

}  // namespace
}  // namespace orivane::taskbar
