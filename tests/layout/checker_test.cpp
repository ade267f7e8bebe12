// The checks themselves: each promise, broken by hand on a plain desktop, is reported, so that a layout passes the
// random sequences because it keeps the promises, not because the checks look away.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>

#include "invariants.hpp"

namespace orivane::layout_test {
namespace {

// A fence the program laid out on the first monitor (1920 by 1032 of work area, the dock there).
config::Fence program_fence(std::string id, double x, double y, double h, std::size_t items, bool collapsed = false) {
  // Fields not set here keep their defaults. The height stays as given even for a collapsed fence,
  // since drawn_scenes puts the title bar's height in its place.
  config::Fence fence = config::default_fence();
  fence.id = std::move(id);
  fence.title = fence.id;
  fence.monitor = "display-0";
  fence.x = x;
  fence.y = y;
  fence.w = 300;
  fence.h = h;
  fence.collapsed = collapsed;
  // The fence's id leads each item's name, so two fences in one world never share an item.
  for (std::size_t i = 0; i < items; ++i) fence.items.push_back(fence.id + "-" + std::to_string(i));
  return fence;
}

// One promise broken on purpose. The arrangement gets the Applied step as well as the world,
// because a fence asked for at a point can only be judged with that request.
struct Broken {
  const char* name;
  Invariant expected;
  std::function<void(World&, Applied&)> arrange;
};

TEST(LayoutInvariants, ChecksSeeWhatIsDrawn) {
  const Broken cases[] = {
      {"a fence below the work area's bottom", Invariant::stays_in_work_area,
       [](World& w, Applied&) { w.config.fences.push_back(program_fence("a", 400, 900, 300, 3)); }},
      {"two open fences over each other", Invariant::covers_nothing,
       [](World& w, Applied&) {
         // The first fence covers 400 to 700 across and 100 to 352 down, the second 500 to 800 and
         // 300 to 552, so they share 200 by 52 pixels.
         w.config.fences.push_back(program_fence("a", 400, 100, 252, 4));
         w.config.fences.push_back(program_fence("b", 500, 300, 252, 4));
       }},
      {"a fence over the running-apps strip", Invariant::covers_nothing,
       [](World& w, Applied&) { w.config.fences.push_back(program_fence("a", 40, 100, 152, 3)); }},
      {"a fence over the status card as drawn, 320 wide", Invariant::covers_nothing,
       [](World& w, Applied&) {
         // Without this setting drawn_scenes leaves the card out and there is nothing to cover.
         // The card reaches from 1000 to 1320, so the fence at 1300 lies over its last 20 pixels.
         w.config.settings.show_desktop_status = true;
         config::Widget card;
         card.kind = config::status_widget_kind;
         card.monitor = "display-0";
         card.x = 1000;
         card.y = 100;
         w.config.widgets.push_back(card);
         w.config.fences.push_back(program_fence("a", 1300, 100, 152, 3));
       }},
      {"rolled-up bars over a title's text", Invariant::full_desktop,
       [](World& w, Applied&) {
         // The title band of the first bar runs from 107 to 131, and the second bar, drawn over
         // it, starts at 110.
         w.config.fences.push_back(program_fence("a", 400, 100, 152, 3, true));
         w.config.fences.push_back(program_fence("b", 450, 110, 152, 3, true));
       }},
      {"a bar packed 4 px under a fence while room is free at the margins", Invariant::full_desktop,
       [](World& w, Applied&) {
         // The open fence ends at 100 + 152 = 252 and the bar starts at 256, closer than the 16
         // pixels kept while there is room.
         w.config.fences.push_back(program_fence("a", 400, 100, 152, 3));
         w.config.fences.push_back(program_fence("b", 400, 256, 152, 0, true));
       }},
      {"a first row under the scroll fade", Invariant::shows_a_row,
       [](World& w, Applied&) { w.config.fences.push_back(program_fence("a", 400, 100, 152, 13)); }},
      {"a fence cut beside free room", Invariant::uses_room,
       [](World& w, Applied&) { w.config.fences.push_back(program_fence("a", 400, 100, 252, 13)); }},
      {"a fence rolled up beside free room", Invariant::uses_room,
       [](World& w, Applied&) { w.config.fences.push_back(program_fence("a", 400, 100, 152, 3, true)); }},
      {"an empty fence open while a full one is rolled up", Invariant::gives_up_least,
       [](World& w, Applied&) {
         w.config.settings.icon_size = 72;
         w.config.fences.push_back(program_fence("empty", 100, 16, 152, 0));
         w.config.fences.push_back(program_fence("full", 100, 200, 152, 9, true));
       }},
      {"a fence asked for far from the free point", Invariant::nearest_spot,
       [](World& w, Applied& applied) {
         // The fence's nearest corner is 900 pixels across and 248 down from the point, about 934
         // in all. It is empty but open, as the check passes over an asked fence that is rolled
         // up.
         w.config.fences.push_back(program_fence("a", 1500, 100, 152, 0));
         applied.asked_fence = "a";
         applied.asked_point = {600, 500};
       }},
      {"a fence the person made, moved by the program", Invariant::person_kept,
       [](World& w, Applied&) { w.config.fences.front().x += 40; }},
  };
  for (const Broken& broken : cases) {
    Desktop desktop;
    desktop.person_fences.push_back({.at = {0, 0.9, 0.1}});
    World world = make_world(desktop);
    // The checker must be built before the arrangement: its constructor records every fence in the
    // world as the person's. Built later, it would take the added fences for the person's and skip
    // them, and would take the place 40 pixels off as the one to keep.
    Checker checker(world);
    Applied applied;
    broken.arrange(world, applied);
    const auto found = checker.check(world, applied);
    // Other violations may stand beside the expected one, since one arrangement can break several
    // promises at once.
    EXPECT_TRUE(
        std::any_of(found.begin(), found.end(), [&](const Violation& v) { return v.invariant == broken.expected; }))
        << broken.name << ": no " << name_of(broken.expected) << " among " << found.size() << " violations";
  }
}

}  // namespace
}  // namespace orivane::layout_test
