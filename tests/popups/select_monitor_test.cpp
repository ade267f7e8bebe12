/*
 * Checks the order in which a monitor is picked from a list: by name, by the point, then the
 * primary, then the first. An empty list gives a null pointer. The cursor query is tested apart,
 * against a SimWorld, where a failure is answered with the origin rather than an error.
 */
#include "popups/select_monitor.hpp"

#include <gtest/gtest.h>

#include "support/sim_world.hpp"

namespace orivane::popups {
namespace {

scanner::MonitorInfo monitor(std::string name, std::int32_t x, std::int32_t w, bool primary) {
  return {.name = std::move(name), .x = x, .y = 0, .w = w, .h = 1080, .primary = primary};
}

TEST(SelectMonitor, NameThenPointThenPrimaryThenFirst) {
  const std::vector<scanner::MonitorInfo> two{monitor("left", -1280, 1280, false), monitor("main", 0, 1920, true)};
  const std::vector<scanner::MonitorInfo> none_primary{monitor("a", 0, 100, false), monitor("b", 100, 100, false)};
  struct Case {
    const std::vector<scanner::MonitorInfo>* list;
    std::optional<std::string_view> name;
    std::int32_t x, y;
    std::optional<std::string> expected;
  };
  const std::vector<scanner::MonitorInfo> empty;
  // "left" covers x from -1280 to -1 and "main" from 0 to 1919, since the right edge is exclusive:
  // 1920 is on neither. Rows run from 0 to 1079.
  const Case cases[] = {
      {&two, "left", 500, 500, "left"},       // the name wins over the point
      {&two, "gone", -10, 5, "left"},         // an unknown name falls back to the point
      {&two, std::nullopt, 0, 0, "main"},     // the left edge belongs to the monitor
      {&two, std::nullopt, 1920, 0, "main"},  // outside every monitor: the primary
      {&two, std::nullopt, -1280, 1079, "left"},
      {&none_primary, std::nullopt, 900, 900, "a"},  // no primary: the first
      {&empty, "left", 0, 0, std::nullopt},
  };
  for (const auto& c : cases) {
    const auto* picked = pick_monitor(*c.list, c.name, c.x, c.y);
    EXPECT_EQ(picked ? std::optional(picked->name) : std::nullopt, c.expected) << c.x << "," << c.y;
  }
}

TEST(CursorPosition, AFailingQueryGivesTheOrigin) {
  testing::SimWorld world;
  // A position away from the origin is read first, so the later (0, 0) must come from the failure.
  world.edit([](boost::json::object& s) { s["pointer"] = {{"position", {640, 480}}}; });
  EXPECT_EQ(cursor_position(world.platform().windows), (platform::Point{640, 480}));
  world.edit([](boost::json::object& s) {
    s["failures"] = {{"windows.cursor_position", {{"code", 5}, {"message", "Access is denied."}}}};
  });
  EXPECT_EQ(cursor_position(world.platform().windows), (platform::Point{0, 0}));
}

}  // namespace
}  // namespace orivane::popups
