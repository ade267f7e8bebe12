#include "dock_tray/native_tray_state.hpp"

#include <gtest/gtest.h>

#include "taskbar/taskbar_world.hpp"

namespace orivane::dock_tray {
namespace {

using platform::Rect;
using platform::RegionWords;

TEST(NativeTrayState, ModeFollowsTheShapeTheGuardGaveTheTaskbar) {
  const std::array<std::int32_t, 4> area{1700, 1032, 1920, 1080};
  const struct {
    const char* name;
    std::optional<RegionWords> region;
    Rect rect;
    bool visible;
    NativeTrayState expected;
  } cases[] = {
      {"no region", std::nullopt, {0, 1032, 1920, 1080}, true, {true, area, "native-full"}},
      {"cropped to the notification area",
       platform::encode_region_data({{.rect = {1700, 0, 1920, 48}}}),
       {0, 1032, 1920, 1080},
       true,
       {true, area, "native-cropped"}},
      {"empty: parked for the dock",
       platform::encode_region_data({}),
       {0, 1032, 1920, 1080},
       true,
       {true, area, "dock"}},
      {"a shape of its own",
       platform::encode_region_data({{.rect = {0, 0, 100, 48}}}),
       {0, 1032, 1920, 1080},
       true,
       {true, area, "native-full"}},
      {"vertical", std::nullopt, {0, 0, 62, 1080}, true, {}},
      {"hidden", std::nullopt, {0, 1032, 1920, 1080}, false, {}},
  };
  for (const auto& c : cases) {
    testing::TaskbarWorld world;
    auto& windows = world.platform().windows;
    ASSERT_TRUE(windows.set_region_data({testing::primary_bar}, c.region));
    ASSERT_TRUE(windows.set_rect({testing::primary_bar}, c.rect));
    ASSERT_TRUE(
        windows.show({testing::primary_bar}, c.visible ? platform::Visibility::shown : platform::Visibility::hidden));
    const auto state = native_tray_state(windows);
    EXPECT_EQ(state.native_visible, c.expected.native_visible) << c.name;
    EXPECT_EQ(state.bounds, c.expected.bounds) << c.name;
    EXPECT_EQ(state.mode, c.expected.mode) << c.name;
  }
}

}  // namespace
}  // namespace orivane::dock_tray
