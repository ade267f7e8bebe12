#include "webshell/pointer/watch_steps.hpp"

#include <gtest/gtest.h>

namespace orivane::webshell {
namespace {

using Event = PointerWatchEvent;
using Events = std::vector<Event>;

constexpr PointerProbe inside_up{true, true, false};
constexpr PointerProbe inside_down{true, true, true};
constexpr PointerProbe outside_up{false, false, false};
constexpr PointerProbe outside_down{false, false, true};

struct Sequence {
  const char* name;
  bool held_at_start;
  std::vector<std::optional<PointerProbe>> polls;
  std::vector<Events> expected;
};

TEST(PointerWatch, ReportsPressesOutsideAndLeavingByPoll) {
  const Sequence sequences[] = {
      {"press inside held while moving out: left, no outside click",
       false,
       {inside_down, outside_down, outside_down},
       {{}, {Event::pointer_left}, {}}},
      {"press outside after being inside: outside click then left",
       false,
       {inside_up, outside_down},
       {{}, {Event::outside_click, Event::pointer_left}}},
      {"press outside after having left: outside click alone",
       false,
       {outside_up, outside_up, outside_down},
       {{Event::pointer_left}, {}, {Event::outside_click}}},
      {"a button held at the start is no press until released",
       true,
       {outside_down, outside_up, outside_down},
       {{Event::pointer_left}, {}, {Event::outside_click}}},
      {"a poll without an answer changes nothing", false, {std::nullopt, inside_up}, {{}, {}}},
  };
  for (const auto& sequence : sequences) {
    PointerWatchState state(sequence.held_at_start);
    for (std::size_t i = 0; i < sequence.polls.size(); ++i) {
      EXPECT_EQ(pointer_watch_step(state, sequence.polls[i]), sequence.expected[i]) << sequence.name << ", poll " << i;
    }
  }
}

TEST(OutsideClickWatch, FiresOnAPressOutsideTheRectangleOnly) {
  EXPECT_TRUE(outside_click_step(outside_down));
  EXPECT_FALSE(outside_click_step(inside_down));
  EXPECT_FALSE(outside_click_step(outside_up));
  EXPECT_FALSE(outside_click_step(std::nullopt));
  // Outside the region but inside the rectangle counts as inside for this watch.
  EXPECT_FALSE(outside_click_step(PointerProbe{false, true, true}));
}

}  // namespace
}  // namespace orivane::webshell
