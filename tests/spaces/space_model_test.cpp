/*
 * Tests how switching spaces moves fences and pins. The active space's fences and the pins of the
 * dock in use are live in the Config; the others are parked in their space's record. select_space
 * parks the live lists and takes out the new ones, so each test compares ids on both sides to show
 * that nothing is lost or doubled. The last tests cover finding a space by step or by number.
 */
#include "spaces/space_model.hpp"

#include <gtest/gtest.h>

#include <climits>

namespace orivane::spaces {
namespace {

config::Fence fence(std::string id) {
  config::Fence out;
  out.id = std::move(id);
  return out;
}

config::Pin pin(std::string id) {
  config::Pin out;
  out.id = std::move(id);
  return out;
}

config::Space space(std::string id, bool own_dock) {
  config::Space out;
  out.id = std::move(id);
  out.path = "D:\\" + out.id;
  out.own_dock = own_dock;
  return out;
}

// system (live: fence s, pin p-sys), a (own dock, parked fence a, pin p-a), b (shared dock, parked fence b).
config::Config three_spaces() {
  // A fresh Config already has the system space at index 0 and active, so a ends up at index 1 and
  // b at index 2.
  config::Config config;
  config.fences = {fence("s")};
  config.pins = {pin("p-sys")};
  auto a = space("a", true);
  a.fences = {fence("a")};
  a.pins = {pin("p-a")};
  auto b = space("b", false);
  b.fences = {fence("b")};
  config.spaces.push_back(a);
  config.spaces.push_back(b);
  return config;
}

std::vector<std::string> fence_ids(const std::vector<config::Fence>& fences) {
  std::vector<std::string> out;
  for (const auto& f : fences) out.push_back(f.id);
  return out;
}
std::vector<std::string> pin_ids(const std::vector<config::Pin>& pins) {
  std::vector<std::string> out;
  for (const auto& p : pins) out.push_back(p.id);
  return out;
}

// Fences move at every switch, because each space has its own. Pins belong to the dock's owner:
// system and b share one, so only the steps into and out of a exchange them.
TEST(SelectSpace, SwapsFencesAndMovesPinsOnlyWhenTheDockOwnerChanges) {
  config::Config config = three_spaces();
  ASSERT_TRUE(select_space(config, "b").ok());  // shared dock: system pins stay live
  EXPECT_EQ(fence_ids(config.fences), std::vector<std::string>{"b"});
  EXPECT_EQ(pin_ids(config.pins), std::vector<std::string>{"p-sys"});
  EXPECT_EQ(fence_ids(config.spaces[0].fences), std::vector<std::string>{"s"});

  ASSERT_TRUE(select_space(config, "a").ok());  // own dock: its pins live, the system's parked
  EXPECT_EQ(fence_ids(config.fences), std::vector<std::string>{"a"});
  EXPECT_EQ(pin_ids(config.pins), std::vector<std::string>{"p-a"});
  EXPECT_EQ(pin_ids(config.spaces[0].pins), std::vector<std::string>{"p-sys"});
  // While a is active the live pins are a's, so system_dock_pins has to find the system's in its
  // record.
  EXPECT_EQ(pin_ids(system_dock_pins(config)), std::vector<std::string>{"p-sys"});

  ASSERT_TRUE(select_space(config, "b").ok());  // back to the shared dock
  EXPECT_EQ(pin_ids(config.pins), std::vector<std::string>{"p-sys"});
  EXPECT_EQ(pin_ids(config.spaces[1].pins), std::vector<std::string>{"p-a"});
  EXPECT_EQ(config.active_space, "b");
}

// The whole Config is compared, so a switch that parked the live lists before finding out that the
// id is unknown would fail here.
TEST(SelectSpace, UnknownIdChangesNothing) {
  config::Config config = three_spaces();
  const config::Config before = config;
  const auto selected = select_space(config, "gone");
  ASSERT_FALSE(selected.ok());
  EXPECT_EQ(selected.error().message, "这个桌面已被删除");
  EXPECT_EQ(config, before);
}

// A record that already holds fences (a hand-edited file) keeps them: the live ones are added after them.
TEST(SelectSpace, ParkingIntoANonEmptyListAppends) {
  config::Config config = three_spaces();
  config.spaces[0].fences = {fence("stray")};
  ASSERT_TRUE(select_space(config, "b").ok());
  EXPECT_EQ(fence_ids(config.spaces[0].fences), (std::vector<std::string>{"stray", "s"}));
}

// Any positive step moves one on and any negative one moves one back. From system, 5 gives a,
// where counting five places would end at b, and -3 gives b, where three places would end at
// system. An unknown active id counts as the first space. INT_MIN and INT_MAX are there because
// negating or adding them would overflow.
TEST(CycleTarget, OnlyTheSignCountsAndItWraps) {
  config::Config config = three_spaces();  // system, a, b
  struct Case {
    std::string active;
    std::int32_t step;
    std::string target;
  };
  const Case cases[] = {
      {"b", 1, "system"}, {"system", -3, "b"},      {"system", 5, "a"},       {"a", 0, "a"},
      {"gone", 1, "a"},   {"system", INT_MIN, "b"}, {"b", INT_MAX, "system"},
  };
  for (const auto& c : cases) {
    config.active_space = c.active;
    EXPECT_EQ(cycle_target(config, c.step), c.target) << c.active << " " << c.step;
  }
}

TEST(SpaceAt, CountsFromOne) {
  const config::Config config = three_spaces();
  EXPECT_EQ(space_at(config, 1), "system");
  EXPECT_EQ(space_at(config, 3), "b");
  EXPECT_EQ(space_at(config, 4), std::nullopt);
  // Zero is no position and must give nothing, not wrap round to a huge index.
  EXPECT_EQ(space_at(config, 0), std::nullopt);
}

}  // namespace
}  // namespace orivane::spaces
