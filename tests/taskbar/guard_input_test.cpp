/*
 * Checks how one line of guard input becomes a command: surrounding blanks are ignored, case
 * matters, and both unknown text and the end of input give stop.
 */
#include "taskbar/guard_input.hpp"

#include <gtest/gtest.h>

namespace orivane::taskbar {
namespace {

using Kind = GuardCommand::Kind;

// Only an argument of exactly "1" turns the dock on, so "DOCK 10" means off. Without a separate
// argument, as in "DOCK" or "DOCK1", the line is unknown and stops.
TEST(GuardInput, LinesBecomeCommandsAndAnythingElseStops) {
  const struct {
    std::optional<std::string_view> line;
    GuardCommand expected;
  } cases[] = {
      {"REVEAL", {Kind::reveal}},
      {"  REVEAL\t", {Kind::reveal}},
      {"DOCK 1", {Kind::dock, true}},
      {" DOCK 1 ", {Kind::dock, true}},
      {"DOCK 0", {Kind::dock, false}},
      {"DOCK yes", {Kind::dock, false}},
      {"DOCK 10", {Kind::dock, false}},
      {"reveal", {Kind::stop}},
      {"DOCK", {Kind::stop}},
      {"DOCK1", {Kind::stop}},
      {"", {Kind::stop}},
      {"STOP", {Kind::stop}},
      {"REVEAL\xff", {Kind::stop}},
      {std::nullopt, {Kind::stop}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(parse_guard_line(c.line), c.expected) << (c.line ? *c.line : "<end>");
  }
}

}  // namespace
}  // namespace orivane::taskbar
