/*
 * Builds a desktop in memory from a described case and plays changes on it by calling the
 * scanner's and the fences' layout functions directly. make_world fills a World once; after that
 * apply alters its configuration, items or screens step by step and reports what the step touched.
 * The screens and their ids are parallel lists and the monitors are derived from both, so a change
 * to either needs rebuild_monitors before the next layout. Steps name fences and monitors by plain
 * numbers, wrapped round whatever exists at that moment, so a step stays playable when other parts
 * of the case are dropped.
 */
#include "layout_world.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "classify/categories.hpp"
#include "commands/args.hpp"
#include "fences/fence_edits.hpp"
#include "scanner/fence_layout.hpp"
#include "scanner/organize.hpp"

namespace orivane::layout_test {
namespace {

// In logical pixels: work_area takes it off after dividing by the scale, so at 200 % the bar
// covers 96 physical pixels.
constexpr double taskbar_thickness = 48;

std::string monitor_name(int id) { return "display-" + std::to_string(id); }

// The result is in logical pixels from the monitor's own corner, not from the corner of the whole
// desktop. A 1920 by 1080 screen at scale 1.5 with the taskbar at the bottom is 1280 by 720 and
// gives {0, 0, 1280, 672}.
scanner::WorkArea work_area(const Screen& screen) {
  const double w = screen.w / screen.scale;
  const double h = screen.h / screen.scale;
  switch (screen.taskbar) {
    case Taskbar::none:
      return {0, 0, w, h};
    case Taskbar::bottom:
      return {0, 0, w, h - taskbar_thickness};
    case Taskbar::top:
      return {0, taskbar_thickness, w, h - taskbar_thickness};
    case Taskbar::left:
      return {taskbar_thickness, 0, w - taskbar_thickness, h};
  }
  return {};
}

// The monitors side by side from the left, the first the primary one.
void rebuild_monitors(World& world) {
  world.monitors.clear();
  // Runs in physical pixels, since it adds up unscaled widths, while the work area is logical. A
  // logical coordinate has to be multiplied by the scale before x is added to it.
  std::int32_t x = 0;
  for (std::size_t i = 0; i < world.screens.size(); ++i) {
    const Screen& screen = world.screens[i];
    scanner::MonitorInfo monitor;
    // Named by id and not by position: when the first of three screens goes, the others are still
    // display-1 and display-2, and the fences that hold those names still find their monitor.
    monitor.name = monitor_name(world.screen_ids[i]);
    monitor.label = "overlay-" + std::to_string(world.screen_ids[i]);
    monitor.x = x;
    monitor.w = screen.w;
    monitor.h = screen.h;
    monitor.scale = screen.scale;
    monitor.work = work_area(screen);
    // Goes by position, so when the first screen is removed the next one becomes the primary and
    // moves to x = 0.
    monitor.primary = i == 0;
    world.monitors.push_back(monitor);
    x += screen.w;
  }
}

// Wraps the index: with two monitors, 5 gives the second. There must be at least one monitor, as
// the remainder by zero is undefined. The reference lasts until the next rebuild_monitors.
const scanner::MonitorInfo& monitor_at(const World& world, int index) {
  return world.monitors.at(static_cast<std::size_t>(index) % world.monitors.size());
}

// The monitor of that name, else the primary one, where the page shows a fence of a monitor that went.
const scanner::MonitorInfo& monitor_named(const World& world, const std::string& name) {
  const auto named =
      std::find_if(world.monitors.begin(), world.monitors.end(), [&](const auto& m) { return m.name == name; });
  return named != world.monitors.end() ? *named : *scanner::primary_monitor(world.monitors);
}

// The fractions are of the whole work area, so 0.5 and 0.5 in {0, 0, 1280, 672} give the point
// (640, 336).
scanner::FencePoint logical_point(const scanner::MonitorInfo& monitor, double fx, double fy) {
  return {monitor.work.x + fx * monitor.work.w, monitor.work.y + fy * monitor.work.h};
}

// A fraction in [0, 1) from a number, the same each time: items keep their category when the case is shrunk.
double fraction_of(std::uint64_t n) {
  // Unsigned multiplication wraps by definition, so the result is the same on every platform. Zero
  // stays zero through these steps, which puts item 0 in category 0.
  n = (n ^ (n >> 30)) * 0xbf58476d1ce4e5b9ULL;
  n = (n ^ (n >> 27)) * 0x94d049bb133111ebULL;
  n ^= n >> 31;
  // Keeps the upper 53 bits, as many as a double holds exactly, so that the quotient cannot round
  // up to 1.
  return static_cast<double>(n >> 11) / static_cast<double>(1ULL << 53);
}

// Indexes past the built-in table get a made-up key such as custom-15, so the number of categories
// is not bound to the table's length.
std::string category_key(int index) {
  const auto table = classify::CategoryTable;
  if (static_cast<std::size_t>(index) < table.size()) return std::string(table[static_cast<std::size_t>(index)].key);
  return "custom-" + std::to_string(index);
}

void add_item(World& world, int category) {
  // The counter only grows, so an id is not used again after its item was removed, and the emplace
  // below finds no item in its way.
  const int n = world.next_item++;
  scanner::DesktopItem item;
  item.name = "item-" + std::to_string(n) + ".txt";
  item.id = "c:\\desk\\" + item.name;
  item.path = item.id;
  item.kind = std::string(scanner::item_kind::file);
  item.ext = "txt";
  item.category = category_key(category);
  item.learn_key = "n:" + item.name;
  world.items.emplace(item.id, std::move(item));
}

// Items fall in the first categories more often than in the last, as on a real desktop.
int skewed_category(int n, int categories) {
  const double u = fraction_of(static_cast<std::uint64_t>(n));
  // Squaring pushes the fraction toward 0: with 10 categories, 0.5 gives 10 * 0.25 and so category
  // 2, and every fraction below about 0.316 falls in category 0. The min caps the result at the
  // last category.
  return std::min(categories - 1, static_cast<int>(categories * u * u));
}

// The first items added open the new categories, one each, as far as count reaches; the rest are
// spread over the grown number. From 5 categories, a count of 4 with 2 new ones puts items in
// categories 5 and 6 and then two by skewed_category over 7. At the limit of 20 fewer categories
// open than were asked for.
void add_items(World& world, int count, int new_categories) {
  const int before = world.categories;
  world.categories = std::clamp(world.categories + new_categories, 1, 20);
  for (int i = 0; i < count; ++i) {
    const int fresh = before + i;
    add_item(world, fresh < world.categories && i < new_categories
                        ? fresh
                        : skewed_category(world.next_item, world.categories));
  }
}

// Counts only the shown fences and wraps the index; null when none is shown. The const_cast is
// allowed because the world passed in is itself not const. The pointer is into the config's list,
// so it must not be kept across a change to that list.
config::Fence* shown_fence(World& world, int index) {
  const auto shown = shown_fences(world);
  if (shown.empty()) return nullptr;
  return const_cast<config::Fence*>(shown[static_cast<std::size_t>(index) % shown.size()]);
}

// The page's fence as it sends it back after the person's change.
template <typename Edit>
std::optional<std::string> person_edit(World& world, int index, Edit edit) {
  config::Fence* fence = shown_fence(world, index);
  if (fence == nullptr) return std::nullopt;
  // Edited on a copy, so the config still holds the old fence when replace_fence is called.
  config::Fence changed = *fence;
  edit(changed);
  // Taken before the move, which leaves the copy's id unspecified.
  const std::string id = changed.id;
  fences::replace_fence(world.config, std::move(changed), world.monitors);
  return id;
}

// The page's fence after the person moved, resized, rolled up or opened it: the page drops the program's memory.
template <typename Edit>
std::optional<std::string> person_places(World& world, int index, Edit edit) {
  // Both the reset and the edit are made on the same copy, so they reach replace_fence as one
  // change.
  return person_edit(world, index, [&](config::Fence& f) {
    f.program_layout.reset();
    edit(f);
  });
}

// What the watchdog does when the monitors change; whether it tells the person the desktop is full.
bool monitors_changed(World& world) {
  // Has to come first, as both calls below read the rebuilt list. Organising comes before the
  // laying out, so that the layout works on the fences it leaves.
  rebuild_monitors(world);
  const bool full =
      scanner::organize_fences(world.config, world.items, world.monitors, scanner::OrganizeRun::new_items).desktop_full;
  scanner::lay_out_monitors(world.config, world.monitors);
  return full;
}

// Takes the same point twice: the physical one, measured over the whole desktop, goes to the
// program, and the logical one, within its monitor, is kept for the checks. When no fence comes
// back, the result keeps its defaults.
Applied ask_fence(World& world, scanner::FencePoint logical, commands::Point physical) {
  Applied applied;
  const auto fence = fences::add_user_fence(world.config, world.monitors, physical);
  if (!fence) return applied;
  applied.asked_fence = fence->fence.id;
  applied.told_full = fence->desktop_full;
  applied.asked_point = logical;
  return applied;
}

}  // namespace

// The pointers are into world.config.fences and go stale when fences are added or removed. Hiding
// a fence shifts the numbers of those after it.
std::vector<const config::Fence*> shown_fences(const World& world) {
  std::vector<const config::Fence*> shown;
  for (const auto& fence : world.config.fences) {
    if (!fence.hidden) shown.push_back(&fence);
  }
  return shown;
}

// Needs at least one screen. The monitors are built before the rest because the dock, the card and
// the fences take their monitor's name or work area from them. Nothing is organised or laid out
// here; that is left to the steps.
World make_world(const Desktop& desktop) {
  World world;
  world.screens = desktop.screens;
  for (std::size_t i = 0; i < world.screens.size(); ++i) world.screen_ids.push_back(world.next_screen_id++);
  rebuild_monitors(world);
  auto& settings = world.config.settings;
  settings.icon_size = static_cast<std::uint32_t>(desktop.icon_size);
  settings.dock_icon_size = static_cast<std::uint32_t>(desktop.dock_icon_size);
  settings.dock_tray = desktop.dock_tray;
  settings.dock_bottom_gap = static_cast<std::uint32_t>(desktop.dock_bottom_gap);
  settings.dock_monitor = monitor_at(world, desktop.dock_monitor).name;
  settings.show_desktop_status = !desktop.status_card.empty();
  for (const Spot& spot : desktop.status_card) {
    const auto& monitor = monitor_at(world, spot.monitor);
    config::Widget card;
    card.id = "status-card";
    card.kind = config::status_widget_kind;
    card.monitor = monitor.name;
    const auto at = logical_point(monitor, spot.x, spot.y);
    card.x = at.x;
    card.y = at.y;
    world.config.widgets.push_back(card);
  }
  for (std::size_t i = 0; i < desktop.person_fences.size(); ++i) {
    const PersonFence& made = desktop.person_fences[i];
    const auto& monitor = monitor_at(world, made.at.monitor);
    config::Fence fence = config::default_fence();
    fence.id = "person-" + std::to_string(i);
    fence.title = "我的收纳 " + std::to_string(i + 1);
    fence.monitor = monitor.name;
    // The fraction is of the room left beside the fence, not of the whole area: a fence 300 wide
    // in an area 1280 wide stands at 0.5 * 980 = 490 from its left edge. The max keeps a fence
    // larger than the area at the near edge.
    fence.x = monitor.work.x + made.at.x * std::max(0.0, monitor.work.w - made.w);
    fence.y = monitor.work.y + made.at.y * std::max(0.0, monitor.work.h - made.h);
    fence.w = made.w;
    fence.h = made.h;
    fence.collapsed = made.collapsed;
    world.config.fences.push_back(fence);
  }
  world.config.fences_visible = true;
  world.categories = std::clamp(desktop.categories, 1, 20);
  // The category is drawn from the number add_item is about to use, so it depends on that number
  // and on the count of categories alone. With fewer items in the case, the ones that remain keep
  // their categories.
  for (int i = 0; i < desktop.items; ++i) add_item(world, skewed_category(world.next_item, world.categories));
  return world;
}

// Fields of the result that a change does not concern keep their defaults, and so do all of them
// when a step finds nothing to act on, such as a move with no fence shown.
Applied apply(World& world, const Step& step) {
  Applied applied;
  auto& config = world.config;
  switch (step.change) {
    case Change::organise_new: {
      // Removal comes before the adding, so that a step does not take away its own new items; it
      // stops early when none are left.
      for (int i = 0; i < step.removed && !world.items.empty(); ++i) world.items.erase(world.items.begin());
      add_items(world, step.count, step.categories);
      applied.told_full =
          scanner::organize_fences(config, world.items, world.monitors, scanner::OrganizeRun::new_items).desktop_full;
      break;
    }
    case Change::organise_full:
      applied.told_full =
          scanner::organize_fences(config, world.items, world.monitors, scanner::OrganizeRun::full).desktop_full;
      config.fences_visible = true;
      applied.full_organise = true;
      break;
    case Change::fence_at_point: {
      const auto& monitor = monitor_at(world, step.at.monitor);
      const auto at = logical_point(monitor, step.at.x, step.at.y);
      // Scaled first, then shifted by the monitor's physical origin: on a monitor at x = 1920 with
      // scale 1.5, logical 640 becomes 1920 + 960 = 2880.
      return ask_fence(world, at, {monitor.x + at.x * monitor.scale, monitor.y + at.y * monitor.scale});
    }
    case Change::fence_from_dock: {
      // The dock's menu asks at the middle of its monitor's work area, rounded to physical pixels.
      const auto& monitor = monitor_named(world, config.settings.dock_monitor.value_or(""));
      const auto at = logical_point(monitor, 0.5, 0.5);
      // Only the physical point is rounded; the logical one handed on for the checks is not, so
      // the two can differ by up to half a physical pixel each way.
      const commands::Point physical{std::round(monitor.x + at.x * monitor.scale),
                                     std::round(monitor.y + at.y * monitor.scale)};
      return ask_fence(world, at, physical);
    }
    case Change::icon_size: {
      config.settings.icon_size = static_cast<std::uint32_t>(step.size);
      // The size is a setting and not a fence's own, so no replace_fence call follows it and the
      // layout is asked for here.
      scanner::lay_out_monitors(config, world.monitors);
      break;
    }
    case Change::fence_icon_size:
      // Uses person_edit and not person_places, so program_layout stays and the fence is not
      // reported as one the person placed.
      person_edit(world, step.fence,
                  [&](config::Fence& f) { f.style.icon_size = static_cast<std::uint32_t>(step.size); });
      break;
    case Change::add_monitor:
      world.screens.push_back(step.screen);
      // The id is a new one even if an equal screen went earlier, so fences that name the old
      // monitor are not matched to this one.
      world.screen_ids.push_back(world.next_screen_id++);
      applied.told_full = monitors_changed(world);
      break;
    case Change::remove_monitor: {
      // The last monitor stays, since the lookups by index and by name need one.
      if (world.screens.size() < 2) break;
      const std::size_t gone = static_cast<std::size_t>(step.at.monitor) % world.screens.size();
      // The same position must leave both lists, or the remaining monitors would take each other's
      // names.
      world.screens.erase(world.screens.begin() + static_cast<std::ptrdiff_t>(gone));
      world.screen_ids.erase(world.screen_ids.begin() + static_cast<std::ptrdiff_t>(gone));
      applied.told_full = monitors_changed(world);
      break;
    }
    case Change::resize_monitor:
      // The id is kept, so the monitor keeps its name and its fences, while those to its right
      // shift with its new width.
      world.screens.at(static_cast<std::size_t>(step.at.monitor) % world.screens.size()) = step.screen;
      applied.told_full = monitors_changed(world);
      break;
    case Change::delete_fence:
      if (const config::Fence* fence = shown_fence(world, step.fence)) {
        applied.deleted_fence = fence->id;
        fences::remove_fence(config, fence->id, world.monitors);
      }
      break;
    case Change::hide_fence:
      if (const auto hidden = person_edit(world, step.fence, [](config::Fence& f) { f.hidden = true; }))
        applied.hidden_or_shown.push_back(*hidden);
      break;
    case Change::open_fence: {
      // The step counts only the rolled-up fences but person_places counts all shown ones, so this
      // list turns one number into the other. With fences 1 and 3 rolled up, a step's 5 gives
      // rolled[1], which is fence 3.
      std::vector<int> rolled;
      const auto shown = shown_fences(world);
      for (std::size_t i = 0; i < shown.size(); ++i) {
        if (shown[i]->collapsed) rolled.push_back(static_cast<int>(i));
      }
      if (rolled.empty()) break;
      const int index = rolled[static_cast<std::size_t>(step.fence) % rolled.size()];
      applied.person_fence = person_places(world, index, [](config::Fence& f) { f.collapsed = false; });
      break;
    }
    case Change::person_move: {
      const auto& monitor = monitor_at(world, step.at.monitor);
      applied.person_fence = person_places(world, step.fence, [&](config::Fence& f) {
        // The page keeps a dragged fence inside its monitor's work area.
        const double shown_h = f.collapsed ? scanner::fence_layout.title_bar : f.h;
        f.monitor = monitor.name;
        f.x = std::round(monitor.work.x + step.at.x * std::max(0.0, monitor.work.w - f.w));
        f.y = std::round(monitor.work.y + step.at.y * std::max(0.0, monitor.work.h - shown_h));
      });
      break;
    }
    case Change::person_resize:
      applied.person_fence = person_places(world, step.fence, [&](config::Fence& f) {
        // As the page resizes: no smaller than its least size, no further than the overlay's edge.
        const auto& monitor = monitor_named(world, f.monitor);
        // The least size is applied last and wins over the edge: at x = 1150 on an overlay 1280
        // wide, a width of 400 is cut to 130 and then raised to 180. The edge is that of the whole
        // monitor, not of its work area.
        f.w = std::max(180.0, std::min(monitor.w / monitor.scale - f.x, step.w));
        f.h = std::max(110.0, std::min(monitor.h / monitor.scale - f.y, step.h));
      });
      break;
    case Change::show_hidden:
      // The menu sends each hidden fence back shown, one after another.
      for (std::size_t i = 0; i < config.fences.size(); ++i) {
        if (!config.fences[i].hidden) continue;
        config::Fence shown = config.fences[i];
        shown.hidden = false;
        applied.hidden_or_shown.push_back(shown.id);
        fences::replace_fence(config, std::move(shown), world.monitors);
      }
      break;
    case Change::person_roll:
      applied.person_fence = person_places(world, step.fence, [](config::Fence& f) { f.collapsed = !f.collapsed; });
      break;
  }
  return applied;
}

// Plays the old values through the layout functions again and does not copy the old places back,
// so a comparison afterwards tests what the layout itself finds.
bool undo(World& world, const World& before, const Step& step) {
  auto& config = world.config;
  switch (step.change) {
    case Change::icon_size:
      config.settings.icon_size = before.config.settings.icon_size;
      scanner::lay_out_monitors(config, world.monitors);
      return true;
    case Change::fence_icon_size:
    case Change::hide_fence: {
      // Counted in the world before the step, as apply counted it: a fence the step hid is no
      // longer among the shown ones. From there on it is found by its id.
      const auto shown = shown_fences(before);
      if (shown.empty()) return false;
      const config::Fence& was = *shown[static_cast<std::size_t>(step.fence) % shown.size()];
      const auto now = std::find_if(config.fences.begin(), config.fences.end(),
                                    [&](const config::Fence& fence) { return fence.id == was.id; });
      if (now == config.fences.end()) return false;
      // Starts from the fence as it is now, so only these two fields go back, and the one the step
      // did not touch is the same already.
      config::Fence back = *now;
      back.hidden = was.hidden;
      back.style.icon_size = was.style.icon_size;
      fences::replace_fence(config, std::move(back), world.monitors);
      return true;
    }
    case Change::add_monitor:
    case Change::remove_monitor:
    case Change::resize_monitor:
      world.screens = before.screens;
      // With the old ids a monitor that went gets its old name back. next_screen_id is not set
      // back, so later screens still get unused ids.
      world.screen_ids = before.screen_ids;
      monitors_changed(world);
      return true;
    default:
      return false;
  }
}

bool card_off_and_on(World& world) {
  auto& settings = world.config.settings;
  if (!settings.show_desktop_status) return false;
  // Laid out after each switch, so fences may make use of the card's room in between. The setting
  // ends as it began, and any difference that remains comes from the layout.
  for (const bool shown : {false, true}) {
    settings.show_desktop_status = shown;
    scanner::lay_out_monitors(world.config, world.monitors);
  }
  return true;
}

void lay_out_again(World& world) { scanner::lay_out_monitors(world.config, world.monitors); }

}  // namespace orivane::layout_test
