/*
 * Makes random cases from a seed, plays them against the layout's checks and shrinks a failing one
 * until it is short enough to read. generate draws a desktop and its steps; first_failure plays
 * them on a World and stops at the first violation, found by the Checker or by continuity_failure.
 * shrink plays simpler candidates through first_failure again, so it relies on a case running the
 * same way each time. The draws share one generator passed by reference, so their order is part of
 * what a seed means: adding or moving a draw changes the cases that existing seeds give.
 */
#include "sequences.hpp"

#include <algorithm>
#include <functional>
#include <iterator>
#include <random>
#include <set>
#include <string>

namespace orivane::layout_test {
namespace {

using Random = std::mt19937_64;

// Both bounds can come up. The standard fixes the numbers mt19937_64 yields but not how the
// distributions use them, so a seed may give another case with another standard library.
int between(Random& random, int least, int most) { return std::uniform_int_distribution<int>(least, most)(random); }
double fraction(Random& random) { return std::uniform_real_distribution<double>(0, 1)(random); }
bool chance(Random& random, double p) { return fraction(random) < p; }
// Sizes as the settings' sliders give them: even numbers between the bounds.
int even_between(Random& random, int least, int most) { return 2 * between(random, least / 2, most / 2); }

constexpr Screen common_screens[] = {{800, 600},  {1024, 768},  {1280, 720},  {1280, 1024}, {1366, 768},  {1440, 900},
                                     {1600, 900}, {1920, 1080}, {1920, 1200}, {2560, 1440}, {3440, 1440}, {3840, 2160}};

// A monitor from 800 by 600 to 3840 by 2160, half of them of a common size, at a scale of 100 to 200 % that leaves
// it at least 800 by 540 logical pixels, as large as a full-HD monitor at 200 %: smaller desktops are not laid out for.
Screen random_screen(Random& random) {
  Screen screen = chance(random, 0.5) ? common_screens[between(random, 0, std::size(common_screens) - 1)]
                                      : Screen{between(random, 800, 3840), between(random, 600, 2160)};
  std::vector<double> scales;
  // Scale 1 fits even the smallest screen drawn, 800 by 600, so the list is not empty when one is
  // picked from it. A 1366 by 768 screen stops at 1.25, because 768 / 1.5 = 512 is below 540.
  for (const double scale : {1.0, 1.25, 1.5, 1.75, 2.0}) {
    if (screen.w / scale >= 800 && screen.h / scale >= 540) scales.push_back(scale);
  }
  screen.scale = scales[static_cast<std::size_t>(between(random, 0, static_cast<int>(scales.size()) - 1))];
  // Ten equally likely values: six put the taskbar at the bottom, one at the top, one at the left,
  // and 8 and 9 leave it out.
  const int taskbar = between(random, 0, 9);
  screen.taskbar = taskbar < 6   ? Taskbar::bottom
                   : taskbar < 7 ? Taskbar::top
                   : taskbar < 8 ? Taskbar::left
                                 : Taskbar::none;
  return screen;
}

Spot random_spot(Random& random, int monitors) {
  // The braces fix the order of the three draws from left to right, which the arguments of a
  // function call would not.
  return {between(random, 0, monitors - 1), fraction(random), fraction(random)};
}

Desktop random_desktop(Random& random) {
  Desktop d;
  d.screens.clear();
  const int monitors = between(random, 1, 3);
  for (int i = 0; i < monitors; ++i) d.screens.push_back(random_screen(random));
  d.dock_monitor = between(random, 0, monitors - 1);
  d.dock_icon_size = even_between(random, 32, 72);
  d.dock_tray = chance(random, 0.5);
  d.dock_bottom_gap = chance(random, 0.7) ? 10 : between(random, 0, 160);
  d.icon_size = chance(random, 0.5) ? 48 : even_between(random, 32, 72);
  d.items = between(random, 0, 200);
  d.categories = between(random, 1, 20);
  if (chance(random, 0.3)) d.status_card.push_back(random_spot(random, monitors));
  const int person = chance(random, 0.6) ? 0 : between(random, 1, 3);
  // The lower bounds of 180 and 110 are the least width and height that person_resize keeps to in
  // apply.
  for (int i = 0; i < person; ++i)
    d.person_fences.push_back({random_spot(random, monitors), static_cast<double>(between(random, 180, 400)),
                               static_cast<double>(between(random, 110, 400)), chance(random, 0.2)});
  return d;
}

// How often each change comes, in the order of Change: organising, fences asked for and icon sizes most.
constexpr double how_often[] = {14, 6, 12, 6, 8, 5, 4, 4, 5, 6, 5, 6, 7, 6, 6, 3};
// Stops the build when a change is added before show_hidden without a weight. It counts on
// show_hidden being the last value.
static_assert(std::size(how_often) == static_cast<std::size_t>(Change::show_hidden) + 1);

Step random_step(Random& random, int monitors) {
  Step step;
  // The index drawn is cast straight to Change, so the table must follow the enumeration's order.
  // The weights are relative: they add up to 103, so a weight of 14 comes up in 14 of 103 draws on
  // average.
  step.change =
      static_cast<Change>(std::discrete_distribution<int>(std::begin(how_often), std::end(how_often))(random));
  // Each change draws only what it uses, so that a printed step shows nothing else.
  switch (step.change) {
    case Change::organise_new:
      step.count = between(random, 0, 30);
      step.categories = chance(random, 0.5) ? between(random, 1, 4) : 0;
      step.removed = chance(random, 0.3) ? between(random, 1, 20) : 0;
      break;
    case Change::fence_at_point:
    case Change::remove_monitor:
      step.at = random_spot(random, monitors);
      break;
    case Change::icon_size:
      step.size = even_between(random, 32, 72);
      break;
    case Change::fence_icon_size:
      // Drawn without knowing how many fences will be shown; apply wraps the number when the step
      // is played.
      step.fence = between(random, 0, 30);
      step.size = even_between(random, 28, 80);
      break;
    case Change::resize_monitor:
      step.at.monitor = between(random, 0, monitors - 1);
      step.screen = random_screen(random);
      break;
    case Change::add_monitor:
      step.screen = random_screen(random);
      break;
    case Change::delete_fence:
    case Change::hide_fence:
    case Change::open_fence:
    case Change::person_roll:
      step.fence = between(random, 0, 30);
      break;
    case Change::person_move:
      step.fence = between(random, 0, 30);
      step.at = random_spot(random, monitors);
      break;
    case Change::person_resize:
      step.fence = between(random, 0, 30);
      step.w = between(random, 180, 600);
      step.h = between(random, 110, 600);
      break;
    case Change::organise_full:
    case Change::fence_from_dock:
    case Change::show_hidden:
      break;
  }
  return step;
}

// Candidates for a simpler case, simplest first: fewer steps, then a smaller desktop.
std::vector<Case> simpler(const Case& c) {
  std::vector<Case> found;
  // Each candidate is a fresh copy of c with one edit, so edits do not pile up within a round. The
  // edit runs at once, which lets the lambdas capture locals by reference.
  const auto with = [&](const std::function<void(Case&)>& edit) {
    Case simpler_case = c;
    edit(simpler_case);
    found.push_back(std::move(simpler_case));
  };
  // The test comes before the decrement, so i runs from the last step down to 0 and an empty list
  // is skipped. Later steps are offered for removal first.
  for (std::size_t i = c.steps.size(); i-- > 0;)
    with([i](Case& s) { s.steps.erase(s.steps.begin() + static_cast<std::ptrdiff_t>(i)); });
  const Desktop& d = c.desktop;
  // Stops at 1, so the first screen always stays and a case keeps at least one monitor.
  for (std::size_t i = d.screens.size(); i-- > 1;) {
    with([i](Case& s) {
      s.desktop.screens.erase(s.desktop.screens.begin() + static_cast<std::ptrdiff_t>(i));
      const int left = static_cast<int>(s.desktop.screens.size());
      // Monitor numbers are brought below the number of screens left. When the third of three
      // goes, a dock on monitor 2 moves to 1, while a card, fence or step there wraps to 2 % 2 =
      // 0.
      s.desktop.dock_monitor = std::min(s.desktop.dock_monitor, left - 1);
      for (auto& card : s.desktop.status_card) card.monitor %= left;
      for (auto& fence : s.desktop.person_fences) fence.at.monitor %= left;
      for (auto& step : s.steps) step.at.monitor %= left;
    });
  }
  if (!d.status_card.empty()) with([](Case& s) { s.desktop.status_card.clear(); });
  for (std::size_t i = d.person_fences.size(); i-- > 0;)
    with([i](Case& s) {
      s.desktop.person_fences.erase(s.desktop.person_fences.begin() + static_cast<std::ptrdiff_t>(i));
    });
  // The largest cut comes first, since shrink takes the first candidate that still fails. The test
  // below drops what is no real cut: 7 items give 0, 3 and 6, and the -3 is left out.
  for (const int items : {0, d.items / 2, d.items - 10, d.items - 1}) {
    if (items >= 0 && items < d.items) with([items](Case& s) { s.desktop.items = items; });
  }
  for (const int categories : {1, d.categories / 2, d.categories - 1}) {
    if (categories >= 1 && categories < d.categories)
      with([categories](Case& s) { s.desktop.categories = categories; });
  }
  // The default desktop is what the settings are brought back to. Each is offered only while it
  // differs: a candidate equal to c would fail just as c does and keep shrink going for ever.
  const Desktop plain;
  if (d.dock_icon_size != plain.dock_icon_size) with([&](Case& s) { s.desktop.dock_icon_size = plain.dock_icon_size; });
  if (d.dock_tray != plain.dock_tray) with([&](Case& s) { s.desktop.dock_tray = plain.dock_tray; });
  if (d.dock_bottom_gap != plain.dock_bottom_gap)
    with([&](Case& s) { s.desktop.dock_bottom_gap = plain.dock_bottom_gap; });
  if (d.icon_size != plain.icon_size) with([&](Case& s) { s.desktop.icon_size = plain.icon_size; });
  if (d.dock_monitor != 0) with([](Case& s) { s.desktop.dock_monitor = 0; });
  for (std::size_t i = 0; i < c.steps.size(); ++i) {
    const Step& step = c.steps[i];
    for (const int count : {0, step.count / 2, step.count - 1}) {
      if (count >= 0 && count < step.count) with([i, count](Case& s) { s.steps[i].count = count; });
    }
    // Each of these goes to zero in one go, with no halfway values as for count, and is offered
    // only while above zero, so that it cannot repeat.
    if (step.removed > 0) with([i](Case& s) { s.steps[i].removed = 0; });
    if (step.categories > 0) with([i](Case& s) { s.steps[i].categories = 0; });
    if (step.fence > 0) with([i](Case& s) { s.steps[i].fence = 0; });
  }
  return found;
}

}  // namespace

Case generate(std::uint64_t seed) {
  Random random(seed);
  Case c;
  c.desktop = random_desktop(random);
  // The program's first start organises the desktop; the changes follow.
  c.steps.push_back({.change = Change::organise_new});
  const int changes = between(random, 1, 10);
  // Counts the monitors added but not those removed, so a step may name one that is gone by then;
  // apply wraps the number round those that are left.
  int monitors = static_cast<int>(c.desktop.screens.size());
  for (int i = 0; i < changes; ++i) {
    c.steps.push_back(random_step(random, monitors));
    if (c.steps.back().change == Change::add_monitor) ++monitors;
  }
  return c;
}

// What a person sees over time besides each state: laid out again with nothing changed, nothing moves; after the
// step and its undo, and after the status card is turned off and on, every fence stands where it stood. Each is
// played on a copy, so that the case goes on as generated.
std::optional<Violation> continuity_failure(const World& before, const World& after, const Step& step) {
  const auto moved = [](const World& from, const World& to, Invariant invariant,
                        const std::string& what) -> std::optional<Violation> {
    const std::vector<std::string> fences = moved_between(from, to);
    if (fences.empty()) return std::nullopt;
    return Violation{invariant, what + ", " + std::to_string(fences.size()) + " fence(s) moved: " + fences.front()};
  };
  World again = after;
  lay_out_again(again);
  if (auto failure = moved(after, again, Invariant::settles, "laid out again with nothing changed")) return failure;
  // A step that made or removed fences (a first organise on a monitor's change) has no undo.
  const auto ids = [](const World& world) {
    std::set<std::string> all;
    for (const auto& fence : world.config.fences) all.insert(fence.id);
    return all;
  };
  // The ids are compared first, so undo is not played when they differ. This comparison is with
  // the world before the step, while the other two are with the world after it.
  if (World undone = after; ids(before) == ids(after) && undo(undone, before, step)) {
    if (auto failure = moved(before, undone, Invariant::comes_back, "after the change and its undo")) return failure;
  }
  if (World toggled = after; card_off_and_on(toggled)) {
    if (auto failure = moved(after, toggled, Invariant::comes_back, "after the status card off and on")) return failure;
  }
  return std::nullopt;
}

std::optional<Failure> first_failure(const Case& c) {
  World world = make_world(c.desktop);
  // One Checker serves the whole case and is made from the desktop before its first step.
  Checker checker(world);
  for (std::size_t i = 0; i < c.steps.size(); ++i) {
    // Copied before apply alters the world, as undo takes its old values from here and the places
    // are compared with it.
    const World before = world;
    const Applied applied = apply(world, c.steps[i]);
    // The checks on the new state come first, and only the first violation is reported. The step
    // in a Failure counts from 0.
    if (std::vector<Violation> violations = checker.check(world, applied); !violations.empty())
      return Failure{i, std::move(violations.front())};
    if (auto failure = continuity_failure(before, world, c.steps[i])) return Failure{i, *std::move(failure)};
  }
  return std::nullopt;
}

Case shrink(Case c, Invariant invariant) {
  const auto still_fails = [&](const Case& candidate) {
    // A candidate must break the same invariant, or shrinking could drift to a different failure.
    // The step and the fence at fault may change on the way.
    const auto failure = first_failure(candidate);
    return failure && failure->violation.invariant == invariant;
  };
  // Takes the first candidate that still fails and starts over from it, until a whole round yields
  // none. This ends because no kind of edit takes back what another has simplified.
  for (bool smaller = true; smaller;) {
    smaller = false;
    for (Case& candidate : simpler(c)) {
      if (!still_fails(candidate)) continue;
      c = std::move(candidate);
      smaller = true;
      // The remaining candidates were made from the old c and would bring back what was just
      // removed, so a new list is needed.
      break;
    }
  }
  return c;
}

// The failure must come from this very case, since its step is used as an index into c.steps.
// After shrink, the failure has to be found anew with first_failure on the smaller case.
std::string account(const Case& c, const Failure& failure) {
  return std::string(name_of(failure.violation.invariant)) + " broken after step " + std::to_string(failure.step + 1) +
         " of " + std::to_string(c.steps.size()) + ", " + describe(c.steps[failure.step]) + ":\n  " +
         failure.violation.what + "\nThe case, to paste into the fixed cases:\n" + initializer(c) + "\n";
}

}  // namespace orivane::layout_test
