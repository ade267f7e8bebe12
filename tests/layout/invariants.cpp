#include "invariants.hpp"

#include <algorithm>
#include <cmath>
#include <optional>

#include "scanner/fence_layout.hpp"
#include "scanner/placement.hpp"

namespace orivane::layout_test {
namespace {

// The room the program keeps between what it places and between them and the work area's edges.
constexpr double gap = 16;
// Where no room is left, a rolled-up bar may stand this close to others.
constexpr double close_gap = 4;
// A fence asked for at a point may stand this much further from it than the nearest free spot: the scan's step.
constexpr double spot_slack = 12;
// The band across a title bar that its text and its 24-pixel buttons take, centred; only its top and bottom ends
// may lie under another bar.
constexpr double title_band_top = 7;
constexpr double title_band_height = 24;

std::string name_of_fence(const config::Fence& fence) { return "\"" + fence.title + "\" (" + fence.id + ")"; }

bool same_place(const config::Fence& a, const config::Fence& b) {
  const auto near = [](double x, double y) { return std::abs(x - y) < 0.5; };
  return a.monitor == b.monitor && near(a.x, b.x) && near(a.y, b.y) && near(a.w, b.w) && near(a.h, b.h) &&
         a.collapsed == b.collapsed && a.hidden == b.hidden;
}

std::string fence_text(const DrawnFence& f) {
  return name_of_fence(*f.fence) + " at " + text(f.box) + (f.open ? "" : " rolled up") + ", " +
         std::to_string(f.fence->items.size()) + " items";
}

Box title_band(const Box& bar) { return {bar.x, bar.y + title_band_top, bar.w, title_band_height}; }

// An open fence with items cut to the least height that shows its first row, where it stands.
Box cut_to_first_row(const DrawnFence& f) {
  return {f.box.x, f.box.y, f.box.w, std::min(f.box.h, least_open_height(f.fence->items.size(), f.icon))};
}

class SceneCheck {
 public:
  SceneCheck(const Scene& scene, const std::map<std::string, config::Fence>& person,
             const std::set<std::string>& rolled_by_person, const std::map<std::string, std::string>& changed,
             std::vector<Violation>& out)
      : m_scene(scene), m_person(person), m_rolled_by_person(rolled_by_person), m_changed(changed), m_out(out) {}

  void run() {
    for (const auto& f : m_scene.fences) {
      if (!is_person(f) && !f.fence->items.empty() && (rolled_by_program(f) || is_cut(f))) m_gave_up_for_items = true;
    }
    for (std::size_t i = 0; i < m_scene.fences.size(); ++i) {
      const DrawnFence& f = m_scene.fences[i];
      if (is_person(f)) continue;
      stays_clear(f);
      shows_a_row(f);
      uses_room(f);
      packs_only_when_full(f);
      for (std::size_t j = i + 1; j < m_scene.fences.size(); ++j) pair(f, m_scene.fences[j]);
      for (std::size_t j = 0; j < i; ++j) {
        if (is_person(m_scene.fences[j])) pair(f, m_scene.fences[j]);
      }
    }
    gives_up_least();
  }

  // Everything drawn on the monitor but `except`, as obstacles.
  std::vector<Box> obstacles(const DrawnFence* except) const {
    std::vector<Box> boxes;
    for (const auto& f : m_scene.fences) {
      if (&f != except) boxes.push_back(f.box);
    }
    for (const auto& kept : {m_scene.strip, m_scene.card}) {
      if (kept) boxes.push_back(*kept);
    }
    return boxes;
  }

 private:
  bool is_person(const DrawnFence& f) const { return m_person.contains(f.fence->id); }
  bool rolled_by_program(const DrawnFence& f) const {
    return !f.open && !is_person(f) && !m_rolled_by_person.contains(f.fence->id);
  }
  bool changed(const DrawnFence& f) const { return m_changed.contains(f.fence->id); }
  // Open and scrolling for want of room: shorter than it is needed and than the tallest fence.
  static bool is_cut(const DrawnFence& f) {
    if (!f.open) return false;
    const Rows rows = rows_in(f.box.w, f.box.h, f.fence->items.size(), f.icon);
    return rows.whole < rows.total && f.box.h < tallest_fence - 0.5;
  }
  std::string monitor() const { return " on " + m_scene.monitor->name; }

  void report(Invariant invariant, std::string what) { m_out.push_back({invariant, std::move(what) + monitor()}); }

  void stays_clear(const DrawnFence& f) {
    if (!f.box.inside(m_scene.work))
      report(Invariant::stays_in_work_area, fence_text(f) + " leaves the work area " + text(m_scene.work));
    const std::pair<const char*, std::optional<Box>> kept[] = {{"the dock's band", m_scene.band},
                                                               {"the running-apps strip", m_scene.strip},
                                                               {"the status card", m_scene.card}};
    for (const auto& [what, box] : kept) {
      if (box && f.box.overlaps(*box))
        report(Invariant::covers_nothing, fence_text(f) + " covers " + what + " " + text(*box));
    }
  }

  void shows_a_row(const DrawnFence& f) {
    if (!f.open || f.fence->items.empty()) return;
    if (rows_in(f.box.w, f.box.h, f.fence->items.size(), f.icon).whole < 1)
      report(Invariant::shows_a_row, fence_text(f) + " shows no whole row of its " + std::to_string(int(f.icon)) +
                                         " px items with their labels");
  }

  void uses_room(const DrawnFence& f) {
    const std::size_t items = f.fence->items.size();
    // Empty fences roll up first: while a fence with items gives something up, they stay rolled.
    const bool program_rolled = rolled_by_program(f) && (items > 0 || !m_gave_up_for_items);
    const Rows rows = f.open ? rows_in(f.box.w, f.box.h, items, f.icon) : Rows{};
    const bool cut = is_cut(f);
    if (!program_rolled && !cut) return;
    const auto free = tallest_free(obstacles(&f), m_scene.room, f.box.w, gap);
    if (!free) return;
    if (program_rolled && free->h >= least_open_height(items, f.icon) - exact) {
      report(Invariant::uses_room,
             fence_text(f) + " is rolled up while the free area " + text(*free) + " holds it open");
    } else if (cut && rows_in(f.box.w, std::min(free->h, tallest_fence), items, f.icon).whole > rows.whole) {
      report(Invariant::uses_room, fence_text(f) + " shows " + std::to_string(rows.whole) + " of " +
                                       std::to_string(rows.total) + " rows while the free area " + text(*free) +
                                       " holds more");
    }
  }

  // A rolled-up bar of the program's with no spot on the monitor where it would lie over nothing but other bars'
  // ends: the desktop is full, and it may hide something (the person is told; see the asked fence's check).
  bool truly_full(const DrawnFence& bar) const {
    if (bar.open) return false;
    std::vector<Box> kept;
    for (const auto& f : m_scene.fences) {
      if (&f != &bar) kept.push_back(f.open ? f.box : title_band(f.box));
    }
    for (const auto& box : {m_scene.strip, m_scene.card}) {
      if (box) kept.push_back(*box);
    }
    const auto spot = tallest_free(kept, m_scene.room, bar.box.w, 0);
    return !spot || spot->h < scanner::fence_layout.title_bar - exact;
  }

  // A bar of the program's stands closer than the gap to anything drawn, or to the room's edges, only where no spot
  // the gap clear is left for it.
  void packs_only_when_full(const DrawnFence& bar) {
    if (bar.open) return;
    const std::vector<Box> others = obstacles(&bar);
    const Box clear{bar.box.x - gap, bar.box.y - gap, bar.box.w + 2 * gap, bar.box.h + 2 * gap};
    const Box room_inside{m_scene.room.x + gap, m_scene.room.y + gap, m_scene.room.w - 2 * gap,
                          m_scene.room.h - 2 * gap};
    const auto near = std::find_if(others.begin(), others.end(), [&](const Box& o) { return clear.overlaps(o); });
    if (near == others.end() && bar.box.inside(room_inside)) return;
    const auto spot = tallest_free(others, m_scene.room, bar.box.w, gap);
    if (!spot || spot->h < scanner::fence_layout.title_bar - exact) return;
    report(Invariant::full_desktop, fence_text(bar) + " is packed closer than " + std::to_string(int(gap)) + " px to " +
                                        (near == others.end() ? "the room's edge" : text(*near)) + " while " +
                                        text(*spot) + " is free at the margins");
  }

  void pair(const DrawnFence& program, const DrawnFence& other) {
    if (!program.box.overlaps(other.box)) return;
    // The person put their fence over one the program left where it was.
    if (is_person(other) && !changed(program)) return;
    if (truly_full(program) || (!is_person(other) && truly_full(other))) return;
    const DrawnFence& above = &other > &program ? other : program;
    const DrawnFence& below = &above == &other ? program : other;
    const std::string what = fence_text(program) + " and " + fence_text(other) + " overlap";
    if (program.open || other.open) return report(Invariant::covers_nothing, what);
    if (above.box.overlaps(title_band(below.box)))
      return report(Invariant::full_desktop, what + ", hiding a title or its buttons");
    if (const auto room = tallest_free(obstacles(&program), m_scene.room, program.box.w, close_gap);
        room && room->h >= scanner::fence_layout.title_bar)
      report(Invariant::full_desktop, what + " while " + text(*room) + " is free");
  }

  // Empty fences roll up first, then open fences are cut towards their first row, then the fences holding the
  // fewest items roll up: a fence with items stands rolled up only where it could not stand open with every open
  // fence cut to its first row, nor in the room an open fence holding fewer items would leave rolled up.
  void gives_up_least() {
    std::vector<const DrawnFence*> open_empty, open_filled, rolled_filled;
    for (const auto& f : m_scene.fences) {
      if (is_person(f)) continue;
      if (!f.open) {
        if (rolled_by_program(f) && !f.fence->items.empty()) rolled_filled.push_back(&f);
      } else {
        (f.fence->items.empty() ? open_empty : open_filled).push_back(&f);
      }
    }
    if (m_gave_up_for_items && !open_empty.empty())
      return report(
          Invariant::gives_up_least,
          fence_text(*open_empty.front()) + " stays open and empty while a fence with items is cut or rolled up");
    for (const DrawnFence* rolled : rolled_filled) {
      const double needed = least_open_height(rolled->fence->items.size(), rolled->icon) - exact;
      // Everything else as drawn, the open fences with items cut to their first row.
      std::vector<Box> cut;
      for (const auto& f : m_scene.fences) {
        if (&f == rolled) continue;
        const bool cuttable = !is_person(f) && f.open && !f.fence->items.empty();
        cut.push_back(cuttable ? cut_to_first_row(f) : f.box);
      }
      for (const auto& kept : {m_scene.strip, m_scene.card}) {
        if (kept) cut.push_back(*kept);
      }
      const auto fits = [&](const std::vector<Box>& obstacles) {
        const auto free = tallest_free(obstacles, m_scene.room, rolled->box.w, gap);
        return free && free->h >= needed;
      };
      if (fits(cut))
        return report(Invariant::gives_up_least,
                      fence_text(*rolled) +
                          " is rolled up where it could stand open if the open fences were cut to "
                          "their first row");
      for (const DrawnFence* open : open_filled) {
        if (open->fence->items.size() >= rolled->fence->items.size()) continue;
        std::vector<Box> swapped = cut;
        const auto at = std::find(swapped.begin(), swapped.end(), cut_to_first_row(*open));
        if (at != swapped.end()) *at = {open->box.x, open->box.y, open->box.w, scanner::fence_layout.title_bar};
        if (fits(swapped))
          return report(Invariant::gives_up_least, fence_text(*rolled) + " is rolled up while " + fence_text(*open) +
                                                       " holds fewer and leaves room for it rolled up");
      }
    }
  }

  const Scene& m_scene;
  const std::map<std::string, config::Fence>& m_person;
  const std::set<std::string>& m_rolled_by_person;
  const std::map<std::string, std::string>& m_changed;
  std::vector<Violation>& m_out;
  bool m_gave_up_for_items = false;
};

}  // namespace

std::string_view name_of(Invariant invariant) {
  switch (invariant) {
    case Invariant::stays_in_work_area:
      return "stays_in_work_area";
    case Invariant::covers_nothing:
      return "covers_nothing";
    case Invariant::full_desktop:
      return "full_desktop";
    case Invariant::shows_a_row:
      return "shows_a_row";
    case Invariant::uses_room:
      return "uses_room";
    case Invariant::gives_up_least:
      return "gives_up_least";
    case Invariant::nearest_spot:
      return "nearest_spot";
    case Invariant::comes_back:
      return "comes_back";
    case Invariant::settles:
      return "settles";
    case Invariant::person_kept:
      return "person_kept";
  }
  return "";
}

Checker::Checker(const World& initial) {
  for (const auto& fence : initial.config.fences) {
    m_person.emplace(fence.id, fence);
    if (fence.collapsed) m_rolled_by_person.insert(fence.id);
  }
}

std::vector<std::string> moved_between(const World& before, const World& after) {
  const auto places = [](const World& world) {
    std::map<std::string, std::pair<std::string, Box>> drawn;
    for (const Scene& scene : drawn_scenes(world)) {
      for (const DrawnFence& f : scene.fences) drawn[f.fence->id] = {scene.monitor->name, f.box};
    }
    return drawn;
  };
  const auto was = places(before);
  const auto now = places(after);
  const auto where = [](const std::pair<std::string, Box>& place) { return text(place.second) + " on " + place.first; };
  std::vector<std::string> moved;
  for (const auto& [id, place] : was) {
    const auto found = now.find(id);
    if (found == now.end())
      moved.push_back(id + " stood at " + where(place) + " and is gone");
    else if (found->second != place)
      moved.push_back(id + " stood at " + where(place) + " and now at " + where(found->second));
  }
  for (const auto& [id, place] : now) {
    if (!was.contains(id)) moved.push_back(id + " was not drawn and now stands at " + where(place));
  }
  return moved;
}

std::vector<Violation> Checker::check(const World& world, const Applied& applied) {
  std::vector<Violation> out;
  const auto find = [&](const std::string& id) -> const config::Fence* {
    const auto found =
        std::find_if(world.config.fences.begin(), world.config.fences.end(), [&](const auto& f) { return f.id == id; });
    return found == world.config.fences.end() ? nullptr : &*found;
  };
  if (applied.full_organise) m_person.clear();
  for (const auto& id : applied.hidden_or_shown) {
    const auto person = m_person.find(id);
    if (const config::Fence* fence = find(id); fence != nullptr && person != m_person.end())
      person->second.hidden = fence->hidden;
  }
  if (applied.deleted_fence) {
    // A deleted fence's items may come back as a new fence in its place, rolled up as it was: the person's roll-up
    // stays theirs, and so does the place where they put it.
    const auto gone = m_person.find(*applied.deleted_fence);
    const bool rolled = m_rolled_by_person.erase(*applied.deleted_fence) > 0;
    for (const auto& fence : world.config.fences) {
      if (fence.hidden || m_before.contains(fence.id)) continue;
      if (rolled && fence.collapsed) m_rolled_by_person.insert(fence.id);
      if (gone != m_person.end() && same_place(fence, gone->second)) m_person.emplace(fence.id, fence);
    }
    if (gone != m_person.end()) m_person.erase(gone);
  }
  if (applied.person_fence) {
    if (const config::Fence* fence = find(*applied.person_fence)) {
      m_person[fence->id] = *fence;
      if (fence->collapsed)
        m_rolled_by_person.insert(fence->id);
      else
        m_rolled_by_person.erase(fence->id);
    }
  }
  for (const auto& [id, kept] : m_person) {
    const config::Fence* now = find(id);
    if (now == nullptr) {
      out.push_back({Invariant::person_kept, "the person's fence " + name_of_fence(kept) + " is gone"});
    } else if (!same_place(*now, kept)) {
      out.push_back({Invariant::person_kept, "the person's fence " + name_of_fence(kept) + " left as " +
                                                 text({kept.x, kept.y, kept.w, kept.h}) + " now stands at " +
                                                 text({now->x, now->y, now->w, now->h})});
    }
  }
  for (const auto& id : m_rolled_by_person) {
    if (const config::Fence* now = find(id); now != nullptr && !now->collapsed)
      out.push_back({Invariant::person_kept, "the person rolled " + name_of_fence(*now) + " up; it stands open"});
  }
  const std::vector<Scene> scenes = drawn_scenes(world);
  std::map<std::string, Seen> seen;
  std::map<std::string, std::string> changed;
  for (const Scene& scene : scenes) {
    for (const DrawnFence& f : scene.fences) {
      seen[f.fence->id] = {scene.monitor->name, f.box};
      const auto before = m_before.find(f.fence->id);
      if (before == m_before.end() || before->second.monitor != scene.monitor->name || !(before->second.box == f.box))
        changed.emplace(f.fence->id, scene.monitor->name);
    }
  }
  for (const Scene& scene : scenes) {
    SceneCheck check(scene, m_person, m_rolled_by_person, changed, out);
    check.run();
    // A new fence of the program's that finds no room of its own is made over others, and the person is told. Not
    // new: a fence shown again, and the one that takes a deleted fence's items in its place.
    const auto shown_again = [&](const config::Fence& fence) {
      return std::find(applied.hidden_or_shown.begin(), applied.hidden_or_shown.end(), fence.id) !=
             applied.hidden_or_shown.end();
    };
    for (const DrawnFence& made : scene.fences) {
      if (m_before.contains(made.fence->id) || m_person.contains(made.fence->id) || applied.told_full ||
          applied.deleted_fence || shown_again(*made.fence))
        continue;
      if (std::any_of(scene.fences.begin(), scene.fences.end(),
                      [&](const DrawnFence& f) { return &f != &made && f.box.overlaps(made.box); }))
        out.push_back({Invariant::full_desktop, fence_text(made) + " is new and stands over another fence, and the "
                                                                   "person is not told that the desktop is full"});
    }
    if (!applied.asked_fence || m_person.contains(*applied.asked_fence)) continue;
    const auto asked = std::find_if(scene.fences.begin(), scene.fences.end(),
                                    [&](const DrawnFence& f) { return f.fence->id == *applied.asked_fence; });
    if (asked == scene.fences.end() || !asked->open) continue;
    const auto& p = applied.asked_point;
    const auto best = nearest_free(check.obstacles(&*asked), scene.room, asked->box.w, asked->box.h, p, gap);
    const auto distance = [&](const Box& b) { return distance_to(b, p); };
    if (best && distance(asked->box) > distance(*best) + spot_slack)
      out.push_back({Invariant::nearest_spot,
                     fence_text(*asked) + " asked for at (" + std::to_string(std::lround(p.x)) + ", " +
                         std::to_string(std::lround(p.y)) + ") stands " +
                         std::to_string(std::lround(distance(asked->box))) + " px from it; the free spot " +
                         text(*best) + " is " + std::to_string(std::lround(distance(*best))) + " px away"});
  }
  m_before = std::move(seen);
  return out;
}

}  // namespace orivane::layout_test
