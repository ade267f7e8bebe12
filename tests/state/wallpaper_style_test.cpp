/*
 * Checks how the wallpaper's placement and background colour are read from the registry, and which
 * desktop paths may be synced given the OneDrive environment variables. The style test runs its
 * table against one simulated world, setting or removing three registry values before each read.
 * The path test sets process-wide variables, so it clears them before it ends.
 */
#include "state/snapshot/wallpaper_style.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <utility>

#include "support/sim_world.hpp"

namespace orivane::testing {
namespace {

using platform::RegistryRoot;
using platform::RegistryValue;

// One row: three registry values as stored, where nullopt means the value is absent, and the style
// and colour that must come out.
struct StyleCase {
  std::optional<std::string> tile;
  std::optional<std::string> style;
  std::optional<std::string> background;
  std::string expected_style;
  std::string expected_color;
};

// Guards against values read as stored: a blank around a style number or a "+" before a colour part was
// taken for an unknown value, and only single spaces parted the colour numbers.
TEST(WallpaperStyle, ReadsTrimmedStylesAndSignedBlankSeparatedColours) {
  // Tile "1" wins over the style number: 22 gives tile in the first row and span once tile is "0".
  // Colour parts that are no number from 0 to 255 are dropped, and exactly three must remain, else
  // the colour is black: "255 +0 256 7" loses 256 and gives ff, 00, 07, while "++1 2 3" keeps only
  // two.
  const StyleCase cases[] = {
      {"1", "22", "58 110 165", "tile", "#3a6ea5"},
      {" 1 ", "6", std::nullopt, "tile", "#000000"},
      {"0", "10", "0 0", "fill", "#000000"},
      {"0", "22", "1 2 3 4", "span", "#000000"},
      {std::nullopt, " 22\t", "+10 x 20 30", "span", "#0a141e"},
      {"", "6 ", "\t1\t 2  3 ", "fit", "#010203"},
      {"0", " 2", "255 +0 256 7", "stretch", "#ff0007"},
      {"0", "0", "+ 1 2 3", "center", "#010203"},
      {"0", std::nullopt, "++1 2 3", "fill", "#000000"},
  };
  SimWorld world;
  auto& registry = world.platform().registry;
  for (const auto& c : cases) {
    // Removing an absent value matters as much as writing one, since the world is shared and the
    // previous row's value would otherwise still be read.
    const auto put = [&](const char* key, const char* name, const std::optional<std::string>& value) {
      if (value) {
        ASSERT_TRUE(registry.write(RegistryRoot::current_user, key, name, RegistryValue::string(*value)));
      } else {
        (void)registry.remove(RegistryRoot::current_user, key, name);
      }
    };
    put("Control Panel\\Desktop", "TileWallpaper", c.tile);
    put("Control Panel\\Desktop", "WallpaperStyle", c.style);
    put("Control Panel\\Colors", "Background", c.background);
    const auto read = state::read_wallpaper_style(world.platform());
    const std::string label = c.tile.value_or("-") + "|" + c.style.value_or("-") + "|" + c.background.value_or("-");
    EXPECT_EQ(read.style, c.expected_style) << label;
    EXPECT_EQ(read.color, c.expected_color) << label;
  }
}

// Non-ASCII OneDrive folders, compared case-blind as plain prefixes; an empty variable is skipped.
TEST(CanSyncDesktop, RefusesAPathInAnyOneDriveFolder) {
  ::setenv("OneDrive", "C:\\Users\\Zoë\\OneDrive", 1);
  ::setenv("OneDriveConsumer", "", 1);
  ::setenv("OneDriveCommercial", "D:\\ÉQUIPE\\OneDrive - Société", 1);
  // The match needs no separator after the folder, so OneDriveBackup is refused too, while Zoe
  // without the diaeresis is a different folder.
  const std::pair<const char*, bool> cases[] = {
      {"c:\\users\\ZOË\\onedrive\\Desktop", false},
      {"C:\\Users\\Zoë\\OneDriveBackup\\Desktop", false},
      {"d:\\équipe\\onedrive - société\\Bureau", false},
      {"C:\\Users\\Zoe\\OneDrive\\Desktop", true},
      {"C:\\Users\\Zoë\\Desktop", true},
  };
  for (const auto& [path, can] : cases) EXPECT_EQ(state::can_sync_desktop(path), can) << path;
  for (const char* name : {"OneDrive", "OneDriveConsumer", "OneDriveCommercial"}) ::unsetenv(name);
  // With the variables gone, a path under the folder refused above is accepted.
  EXPECT_TRUE(state::can_sync_desktop("C:\\Users\\Zoë\\OneDrive\\Desktop"));
}

}  // namespace
}  // namespace orivane::testing
