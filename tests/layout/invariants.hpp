#pragma once
// The layout's promises, checked after every change on what would be drawn (drawn.hpp). A fence is the person's
// from the moment they move, resize, roll up or open it, until a full organise makes every fence the program's
// again, but for their roll-ups, which stay the person's as the full organise keeps every fence's `collapsed`; the
// person's fences are exempt from the promises only in what the person did to them: the
// program must leave them where and as the person left them, and a fence the program lays out must not cover them.

#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "drawn.hpp"
#include "layout_world.hpp"

namespace orivane::layout_test {

enum class Invariant {
  stays_in_work_area,  // a program's fence stays inside its work area
  covers_nothing,      // ... and covers no fence, card, running-apps strip or dock band
  full_desktop,        // rolled-up bars meet only where no room is left, and hide no title or button
  shows_a_row,         // an open fence shows a whole row of items with their labels
  uses_room,           // nothing is cut or rolled up while a free area holds it
  gives_up_least,      // empty fences roll up first, then fences are cut, then the fewest items roll up
  nearest_spot,        // a fence asked for at a point stands at the free spot nearest to it
  person_kept,         // the person's fences stay where and as the person left them
  comes_back,          // a change and its undo leave every fence where it stood
  settles,             // laying out again with nothing changed moves nothing
};

std::string_view name_of(Invariant invariant);

// Each fence drawn elsewhere in `after` than in `before` (or shown in only one of them), in words.
std::vector<std::string> moved_between(const World& before, const World& after);

struct Violation {
  Invariant invariant;
  std::string what;
};

class Checker {
 public:
  // The fences on the desktop before the first change are the person's.
  explicit Checker(const World& initial);

  std::vector<Violation> check(const World& world, const Applied& applied);

 private:
  struct Seen {
    std::string monitor;
    Box box;
  };
  std::map<std::string, config::Fence> m_person;  // as the person left them
  std::set<std::string> m_rolled_by_person;
  std::map<std::string, Seen> m_before;  // every fence as drawn after the previous change
};

}  // namespace orivane::layout_test
