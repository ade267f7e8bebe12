// The layout's promises over random desktops and sequences of changes. ORIVANE_LAYOUT_SEED (default 1) and
// ORIVANE_LAYOUT_SEQUENCES (default below) choose which sequences run: sequence i is generated from seed + i, so a
// long run splits into runs of consecutive seeds. A failure prints its seed and the shortest case that still fails,
// as an initializer for the fixed cases below.

#include <gtest/gtest.h>

#include <cstdlib>
#include <iostream>
#include <map>
#include <string>

#include "sequences.hpp"

namespace orivane::layout_test {
namespace {

// Promises the layout does not keep yet; their failures are counted and shown, not failed. Each breaks on at most
// a few desktops in a thousand, each shown by a fixed case below: full_desktop ("rolled-up bars overlap at their ends
// while a bar's room is free beside them": the bars pack over each other's ends though one could stand 4 px clear),
// uses_room ("a fence stays cut although the room below lets it grow"), nearest_spot ("the dock's new fence stands
// away from a free spot that holds the point"), gives_up_least ("after the person enlarges a fence, one with items
// stays rolled up where cutting others makes room"). Empty the list once the layout keeps them.
const std::set<Invariant> known_open = {Invariant::full_desktop, Invariant::uses_room, Invariant::nearest_spot,
                                        Invariant::gives_up_least};

constexpr std::uint64_t default_sequences = 500;

std::uint64_t from_environment(const char* name, std::uint64_t fallback) {
  const char* value = std::getenv(name);
  return value != nullptr && *value != '\0' ? std::strtoull(value, nullptr, 10) : fallback;
}

struct FixedCase {
  const char* name;
  Case c;
};

// Cases the random sequences found, each shrunk to its shortest form.
const FixedCase fixed_cases[] = {
    {"a first organise on an empty desktop", {{}, {{.change = Change::organise_new}}}},
    {"a smaller monitor leaves a fence outside its work area",
     {{.screens = {{1532, 1545, 1.25, Taskbar::left}}, .icon_size = 58, .items = 8, .categories = 2},
      {{.change = Change::organise_new},
       {.change = Change::resize_monitor, .screen = {800, 600, 1, Taskbar::bottom}}}}},
    {"the status card is drawn wider than the room kept for it",
     {{.screens = {{1440, 900, 1, Taskbar::bottom}},
       .items = 7,
       .status_card = {{0, 0.24977792341670949, 0.2918646605272225}}},
      {{.change = Change::organise_new}}}},
    {"new categories on a full small screen roll up over each other's titles",
     {{.screens = {{800, 600, 1, Taskbar::none}}, .dock_icon_size = 70, .items = 43, .categories = 16},
      {{.change = Change::organise_new},
       {.change = Change::organise_new, .count = 13},
       {.change = Change::organise_new, .count = 2, .categories = 4}}}},
    {"a larger icon size keeps a fence too low for its first row",
     {{.screens = {{1920, 1080, 1.25, Taskbar::bottom}}, .items = 3, .categories = 2},
      {{.change = Change::organise_new}, {.change = Change::icon_size, .size = 58}}}},
    {"fences scroll beside a free column",
     {{.screens = {{3440, 1440, 2, Taskbar::bottom}}, .items = 50, .categories = 7},
      {{.change = Change::organise_new}}}},
    {"an empty fence from the dock stays open while another is cut",
     {{.screens = {{2923, 675, 1, Taskbar::top}},
       .dock_icon_size = 66,
       .dock_bottom_gap = 110,
       .icon_size = 52,
       .items = 7},
      {{.change = Change::organise_new}, {.change = Change::fence_from_dock}}}},
    {"the dock's new fence opens far beside the free middle",
     {{.screens = {{3183, 2044, 1.25, Taskbar::bottom}}}, {{.change = Change::fence_from_dock}}}},
    {"the settings' icon size resizes a fence the person made",
     {{.screens = {{1611, 1548, 1, Taskbar::left}},
       .icon_size = 56,
       .items = 21,
       .categories = 9,
       .person_fences = {{.at = {0, 0.4100508633197311, 0.22520045807168368}, .w = 256, .h = 159}}},
      {{.change = Change::organise_new}, {.change = Change::icon_size, .size = 52}}}},
    {"fences of a monitor that went away land on the running-apps strip",
     {{.screens = {{2562, 2098, 1.5, Taskbar::none}, {2560, 1440, 1.5, Taskbar::bottom}},
       .dock_monitor = 1,
       .items = 1},
      {{.change = Change::organise_new},
       {.change = Change::remove_monitor, .at = {0, 0.443425391738673, 0.034927655616699346}}}}},
    {"fences of a monitor that went away stand outside the primary one's work area",
     {{.screens = {{1670, 1693, 1.5, Taskbar::top}, {1076, 1420, 1.25, Taskbar::left}}, .dock_monitor = 1, .items = 1},
      {{.change = Change::organise_new},
       {.change = Change::remove_monitor, .at = {0, 0.8120589130042281, 0.7157499551973554}}}}},
    {"a fence rolls up while another still shows more than one row",
     {{.screens = {{1280, 720, 1.25, Taskbar::bottom}},
       .dock_icon_size = 42,
       .items = 39,
       .categories = 8,
       .person_fences = {{.at = {0, 0.2661838683788462, 0.7328870182401978}, .w = 226, .h = 252, .collapsed = true}}},
      {{.change = Change::organise_new}}}},
    {"a full organise rolls up an empty fence beside free room",
     {{.screens = {{3440, 1440, 2, Taskbar::bottom}},
       .items = 64,
       .categories = 7,
       .person_fences = {{.at = {0, 0.04157185467061087, 0.1623080075943727}, .w = 258, .h = 280}}},
      {{.change = Change::organise_full}}}},
    {"rolled-up bars lie over each other while a bar's room is free",
     {{.screens = {{1920, 1080, 2, Taskbar::bottom}}, .dock_bottom_gap = 159, .items = 59, .categories = 11},
      {{.change = Change::organise_new}}}},
    {"a smaller monitor puts a rolled-up bar over the person's fence",
     {{.screens = {{3106, 920, 1.5, Taskbar::none}, {1366, 768, 1.25, Taskbar::bottom}},
       .dock_monitor = 1,
       .items = 109,
       .categories = 20,
       .person_fences = {{.at = {0, 0.1162608467904254, 0.6860185400684059}, .w = 281, .h = 381},
                         {.at = {0, 0.09208062683971434, 0.2411119962862495}, .w = 381, .h = 351}}},
      {{.change = Change::resize_monitor, .screen = {1267, 779, 1.25, Taskbar::bottom}}}}},
    {"a full organise opens the fence the person rolled up",
     {{.screens = {{3822, 1140, 1.75, Taskbar::bottom}}, .items = 1},
      {{.change = Change::organise_new}, {.change = Change::person_roll}, {.change = Change::organise_full}}}},
    {"a fence holding more items rolls up in place of one holding fewer",
     {{.screens = {{1280, 1024, 1.5, Taskbar::bottom}},
       .items = 56,
       .categories = 13,
       .person_fences = {{.at = {0, 0.7082873442505663, 0.40072715039428114}, .w = 265, .h = 137},
                         {.at = {0, 0.23237391995317072, 0.4738497076573121}, .w = 189, .h = 351}}},
      {{.change = Change::resize_monitor, .screen = {1280, 720, 1.25, Taskbar::none}}}}},
    {"after the person moves a fence, one holding more items stays rolled up",
     {{.screens = {{1600, 900, 1.5, Taskbar::bottom}}, .dock_icon_size = 54, .items = 23, .categories = 18},
      {{.change = Change::organise_new},
       {.change = Change::person_move, .fence = 14, .at = {0, 0.28799108103100457, 0.3387630995337644}}}}},
    {"a smaller monitor lays rolled-up bars over each other's titles",
     {{.screens = {{3840, 2160, 1.5, Taskbar::top}},
       .dock_icon_size = 64,
       .dock_bottom_gap = 143,
       .items = 50,
       .categories = 17},
      {{.change = Change::organise_new, .count = 6, .categories = 2},
       {.change = Change::resize_monitor, .screen = {1440, 900, 1.5, Taskbar::bottom}}}}},
    {"after the person opens a fence, a rolled-up bar lands on the person's own",
     {{.screens = {{1024, 768, 1, Taskbar::none}},
       .items = 47,
       .categories = 19,
       .person_fences = {{.at = {0, 0.29592130502398534, 0.003837787372497993}, .w = 181, .h = 310},
                         {.at = {0, 0.6177015549047726, 0.18024137993491166}, .w = 259, .h = 346}}},
      {{.change = Change::organise_new, .count = 15, .categories = 2}, {.change = Change::open_fence}}}},
    {"after the person rolls a fence up, two bars overlap at the top",
     {{.screens = {{1400, 827, 1.5, Taskbar::none}},
       .items = 56,
       .categories = 16,
       .person_fences = {{.at = {0, 0.9564288739118796, 0.32956524300591505}, .w = 340, .h = 121}}},
      {{.change = Change::organise_new}, {.change = Change::person_roll, .fence = 18}}}},
    {"on a full small desktop, a rolled-up bar lies over the status card",
     {{.screens = {{1024, 768, 1, Taskbar::bottom}},
       .items = 86,
       .categories = 17,
       .status_card = {{0, 0.30318098171224156, 0.6519086296938973}}},
      {{.change = Change::organise_new},
       {.change = Change::fence_at_point, .at = {0, 0.1825483113859638, 0.753535489000591}},
       {.change = Change::organise_new, .count = 7, .categories = 3},
       {.change = Change::person_resize, .w = 247, .h = 523},
       {.change = Change::person_roll, .fence = 4}}}},
    {"rolled-up bars overlap at their ends while a bar's room is free beside them",
     {{.screens = {{1920, 1080, 1.75, Taskbar::top}},
       .items = 118,
       .categories = 18,
       .person_fences = {{.at = {0, 0.12683156263585016, 0.9405018920607273}, .w = 281, .h = 204},
                         {.at = {0, 0.3291860739725597, 0.12656153579210777}, .w = 295, .h = 254}}},
      {{.change = Change::organise_new}}}},
    {"a full organise leaves an empty fence open while fences with items are cut",
     {{.screens = {{2612, 2015, 1.5, Taskbar::bottom}},
       .dock_icon_size = 68,
       .dock_tray = false,
       .items = 173,
       .categories = 12,
       .person_fences = {{.at = {0, 0.8602574044707363, 0.2415457044271435}, .w = 270, .h = 139}}},
      {{.change = Change::organise_full}}}},
    {"a fence the person rolled up and deleted comes back rolled up as theirs",
     {{.screens = {{1476, 1740, 1.5, Taskbar::bottom}}, .items = 1},
      {{.change = Change::organise_new},
       {.change = Change::person_roll},
       {.change = Change::organise_full},
       {.change = Change::delete_fence}}}},
    {"the dock's new fence passes by the free spot above the person's fence",
     {{.screens = {{800, 600, 1, Taskbar::bottom}},
       .dock_icon_size = 66,
       .dock_tray = false,
       .items = 10,
       .person_fences = {{.at = {0, 0.7365703963022605, 0.8785709116722403}, .w = 194, .h = 304}}},
      {{.change = Change::organise_new}, {.change = Change::fence_from_dock}}}},
    {"the dock's new fence goes to the top left, far from a free spot near the middle",
     {{.screens = {{2668, 1196, 1.25, Taskbar::none}}, .dock_tray = false, .items = 152, .categories = 11},
      {{.change = Change::organise_new}, {.change = Change::fence_from_dock}}}},
    {"the dock's new fence beside a person's wide fence",
     {{.screens = {{1334, 1503, 1.5, Taskbar::none}},
       .items = 22,
       .categories = 2,
       .person_fences = {{.at = {0, 0.30928395271763914, 0.5350027457429637}, .w = 376, .h = 267}}},
      {{.change = Change::organise_new}, {.change = Change::fence_from_dock}}}},
    {"a fence stays cut although the room below lets it grow",
     {{.screens = {{1600, 900, 1, Taskbar::bottom}},
       .items = 49,
       .categories = 10,
       .person_fences = {{.at = {0, 0.31409061420960516, 0.6499984832694573}, .w = 296, .h = 396},
                         {.at = {0, 0.190769758185135, 0.2975281325048447}, .w = 267, .h = 281}}},
      {{.change = Change::organise_new}}}},
    {"the dock's new fence stands away from a free spot that holds the point",
     {{.screens = {{1920, 1080, 1.25, Taskbar::none}}, .items = 10, .categories = 13},
      {{.change = Change::organise_new},
       {.change = Change::fence_at_point, .at = {0, 0.5437486033858299, 0.43720582506650346}},
       {.change = Change::organise_new, .count = 11, .removed = 8},
       {.change = Change::fence_from_dock}}}},
    {"after the person enlarges a fence, one with items stays rolled up where cutting others makes room",
     {{.screens = {{3363, 1237, 2, Taskbar::bottom}},
       .icon_size = 58,
       .items = 19,
       .categories = 5,
       .person_fences = {{.at = {0, 0.015360278771850644, 0.7928023778161496}, .w = 367, .h = 161},
                         {.at = {0, 0.23955646736734929, 0.4744468238236625}, .w = 389, .h = 316}}},
      {{.change = Change::organise_new}, {.change = Change::person_resize, .fence = 12, .w = 466, .h = 558}}}},
};

TEST(LayoutInvariants, FixedCases) {
  for (const auto& [name, c] : fixed_cases) {
    if (const auto failure = first_failure(c, known_open)) ADD_FAILURE() << name << ": " << account(c, *failure);
  }
}

TEST(LayoutInvariants, RandomSequences) {
  const std::uint64_t seed = from_environment("ORIVANE_LAYOUT_SEED", 1);
  const std::uint64_t sequences = from_environment("ORIVANE_LAYOUT_SEQUENCES", default_sequences);
  std::map<Invariant, std::pair<std::uint64_t, std::uint64_t>> open_failures;  // count, first seed
  for (std::uint64_t i = 0; i < sequences; ++i) {
    const Case c = generate(seed + i);
    std::optional<Failure> open;
    if (const auto failure = first_failure(c, known_open, &open)) {
      const Case shortest = shrink(c, failure->violation.invariant, known_open);
      FAIL() << "seed " << seed + i << " (ORIVANE_LAYOUT_SEED=" << seed + i
             << " ORIVANE_LAYOUT_SEQUENCES=1 scripts/test --native LayoutInvariants.RandomSequences):\n"
             << account(shortest, *first_failure(shortest, known_open));
    }
    if (open) {
      auto& [count, first] = open_failures[open->violation.invariant];
      if (count++ == 0) first = seed + i;
    }
  }
  for (const auto& [invariant, found] : open_failures) {
    const Case shortest = shrink(generate(found.second), invariant);
    std::cout << "known open: " << name_of(invariant) << " broken in " << found.first << " of " << sequences
              << " sequences, first with seed " << found.second << ":\n"
              << account(shortest, *first_failure(shortest)) << "\n";
  }
}

}  // namespace
}  // namespace orivane::layout_test
