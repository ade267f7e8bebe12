/*
 * Checks what is derived from the active space: the space itself, the drive root to scan, the
 * folders to watch, and when two paths are the same. with_active builds a Config with the system
 * space first and the given one active, and active_folders turns that into the input of the root
 * and watch functions.
 */
#include "spaces/spaces.hpp"

#include <gtest/gtest.h>

#include "support/sim_world.hpp"

namespace orivane::spaces {
namespace {

config::Space space(std::string id, std::string path, bool scan_drive) {
  config::Space out;
  out.id = std::move(id);
  out.name = out.id;
  out.path = std::move(path);
  out.scan_drive = scan_drive;
  return out;
}

config::Config with_active(config::Space active) {
  config::Config config;
  config.system_desktop = testing::SimWorld::desktop;
  // The id has to be copied before the next line moves the space away.
  config.active_space = active.id;
  config.spaces.push_back(std::move(active));
  return config;
}

TEST(SpaceDriveRoot, OnlyForAnotherSpaceThatScansBelowADriveRoot) {
  struct Case {
    std::string path;
    bool scan_drive;
    std::optional<std::string> root;
  };
  // The root keeps the letter as written, so d:\Work\Desk gives d:\. A space that is itself a
  // drive root gives none, and neither does a network path, which has no drive letter.
  const Case cases[] = {
      {"E:\\Desk", true, "E:\\"},        {"d:\\Work\\Desk", true, "d:\\"},          {"E:\\", true, std::nullopt},
      {"E:\\Desk", false, std::nullopt}, {"\\\\server\\share", true, std::nullopt},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(space_drive_root(active_folders(with_active(space("s1", c.path, c.scan_drive)))), c.root) << c.path;
  }
  config::Config system = with_active(space("s1", "E:\\Desk", true));
  system.active_space = "system";
  EXPECT_EQ(space_drive_root(active_folders(system)), std::nullopt);
}

TEST(CurrentSpace, FallsBackToTheFirstSpace) {
  config::Config config = with_active(space("s1", "D:\\x", false));
  EXPECT_EQ(current_space(config).id, "s1");
  config.active_space = "gone";
  EXPECT_EQ(current_space(config).id, "system");
  // Even with an empty list there is a system space to return, so callers need no check of their
  // own.
  config.spaces.clear();
  EXPECT_EQ(current_space(config).id, "system");
}

TEST(SpaceWatchFolders, SystemSpaceAddsTheAllUsersDesktopUnlessItIsTheSameFolder) {
  testing::SimWorld sim;
  auto& known = sim.platform().known_folders;
  config::Config config = with_active(space("s1", "D:\\Work", true));
  // Another space watches its own folder alone, even when it scans its drive.
  EXPECT_EQ(space_watch_folders(active_folders(config), known), std::vector<std::string>{"D:\\Work"});

  config.active_space = "system";
  const auto public_desktop = known.path(platform::KnownFolder::public_desktop);
  ASSERT_TRUE(public_desktop);
  EXPECT_EQ(space_watch_folders(active_folders(config), known),
            (std::vector<std::string>{std::string(testing::SimWorld::desktop), *public_desktop}));

  // The added separator changes the text but not the folder, so it must be listed once, in the
  // spelling of the Config.
  config.system_desktop = *public_desktop + "\\";
  EXPECT_EQ(space_watch_folders(active_folders(config), known), std::vector<std::string>{config.system_desktop});
}

// Repeated separators, slash direction and single dots don't matter, but case does, unlike in
// same_folder.
TEST(SamePath, ComparesComponentsWithCase) {
  EXPECT_TRUE(same_path("C:\\a\\b", "C:/a//b\\"));
  EXPECT_TRUE(same_path("C:\\a\\.\\b", "C:\\a\\b"));
  EXPECT_FALSE(same_path("C:\\a\\b", "C:\\A\\b"));
  EXPECT_FALSE(same_path("C:\\a", "C:\\a\\b"));
}

}  // namespace
}  // namespace orivane::spaces
