/*
 * Gives list_drives six simulated drives and three spaces, then checks which drives come back,
 * which space each one is tied to, and the exact JSON of one entry.
 */
#include "spaces/drive_list.hpp"

#include <gtest/gtest.h>

#include "support/sim_world.hpp"

namespace orivane::spaces {
namespace {

TEST(ListDrives, FixedAndRemovableWithAMediumInLetterOrder) {
  testing::SimWorld world;
  world.edit([](boost::json::object& state) {
    state["drives"] = boost::json::parse(R"([
      {"letter": "C", "folder": "drives/c", "kind": "fixed", "label": "Windows", "total": 500000000000, "free": 100},
      {"letter": "D", "folder": "drives/d", "kind": "fixed", "label": "数据", "total": 4000000000000, "free": 7},
      {"letter": "E", "folder": "drives/e", "kind": "removable", "label": "", "medium": false},
      {"letter": "F", "folder": "drives/f", "kind": "optical", "label": "DVD"},
      {"letter": "G", "folder": "drives/g", "kind": "network", "label": "share"},
      {"letter": "H", "folder": "drives/h", "kind": "removable", "label": "USB", "total": 64, "free": 32}
    ])");
  });
  // Two spaces lie on D, written with a small drive letter. The entry for D must match all the
  // same, and must name the one that comes first in the list: work, not later.
  config::Space on_d;
  on_d.id = "work";
  on_d.path = "d:\\work";
  config::Space second = on_d;
  second.id = "later";
  std::vector<config::Space> spaces{config::default_system_space(), on_d, second};

  const auto drives = list_drives(world.platform().drives, spaces);
  // E has no medium, F is optical and G is a network drive, so C, D and H remain of the six.
  ASSERT_EQ(drives.size(), 3u);
  // The system space is in the list too, yet it does not count as a space on C.
  EXPECT_EQ(drives[0], (DriveEntry{"C:\\", "Windows", 500000000000, 100, false, std::nullopt, "C:\\Desktop"}));
  EXPECT_EQ(drives[1], (DriveEntry{"D:\\", "数据", 4000000000000, 7, false, "work", "D:\\Desktop"}));
  EXPECT_EQ(drives[2], (DriveEntry{"H:\\", "USB", 64, 32, true, std::nullopt, "H:\\Desktop"}));
  EXPECT_EQ(
      core::json::write_text(drives[2], core::json::Layout::compact),
      R"({"root":"H:\\","label":"USB","total":64,"free":32,"removable":true,"space":null,"suggest":"H:\\Desktop"})");
}

}  // namespace
}  // namespace orivane::spaces
