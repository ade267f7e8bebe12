// The layout's promises over random desktops and sequences of changes. ORIVANE_LAYOUT_SEED (default 1) and
// ORIVANE_LAYOUT_SEQUENCES (default below) choose which sequences run: sequence i is generated from seed + i, so a
// long run splits into runs of consecutive seeds (the four LayoutSequences suites together run them all). A failure
// prints its seed and the shortest case that still fails, as an initializer for the fixed cases below.

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "sequences.hpp"

namespace orivane::layout_test {
namespace {

// Each sequence is also played back, undone and laid out again, so that a run stays within the test's time on a
// busy two-core machine; long runs from fresh seeds cover more.
constexpr std::uint64_t default_sequences = 1000;

// Reads a whole number from the environment variable `name`. An unset variable and one set to the
// empty string both give `fallback`, so a script may pass the variable on empty without changing
// the run.
std::uint64_t from_environment(const char* name, std::uint64_t fallback) {
  // Null when the variable is not set, so it has to be tested before the first character is looked
  // at. The text belongs to the environment and is not freed here.
  const char* value = std::getenv(name);
  // Base 10 is fixed, so a leading zero does not turn the number into an octal one: "010" is 10.
  // Reading stops at the first character that is no digit, and text that starts with no number
  // gives 0, not the fallback. A 0 that was asked for is kept as well: as a number of sequences it
  // leaves every part of the run empty.
  return value != nullptr && *value != '\0' ? std::strtoull(value, nullptr, 10) : fallback;
}

// One row of the table below. It is an aggregate filled by position, so the name comes first and
// the case second, and the text that initializer prints for a failure can be pasted as the second
// member as it is. The designated initializers inside a case must follow the declaration order of
// Desktop, PersonFence and Step, so reordering those fields stops the table from compiling.
struct FixedCase {
  // Says what went wrong in the layout, and is printed in front of the account when the case
  // fails. Each row gives a string literal, which lives as long as the program, so the plain
  // pointer is enough.
  const char* name;
  // Fields a row leaves out take the defaults in layout_case.hpp. In the first row the desktop is
  // {}, so it has one 1920 by 1080 screen with the taskbar at the bottom, no items and no fences
  // of the person's. Changing a default there therefore changes each case that relies on it, and
  // such a case may then no longer reach the situation its name tells of; write the old value into
  // those rows first.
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
    {"a full organise rolls up the person's empty fence beside free room",
     {{.screens = {{2614, 802, 1.25, Taskbar::bottom}},
       .dock_icon_size = 72,
       .items = 10,
       .person_fences = {{.at = {0, 0.8956218090042244, 0.2118882907369702}, .w = 280, .h = 211}}},
      {{.change = Change::organise_full}}}},
    {"a fence asked for at a point stays rolled up beside free room",
     {{.screens = {{3331, 746, 1.25, Taskbar::bottom}},
       .dock_icon_size = 62,
       .dock_tray = false,
       .items = 16,
       .categories = 2},
      {{.change = Change::organise_new},
       {.change = Change::icon_size, .size = 42},
       {.change = Change::fence_at_point, .at = {0, 0.9629190394384695, 0.2818759835819766}}}}},
    {"after the person moves a fence, the empty one stays rolled up beside free room",
     {{.screens = {{2560, 1440, 2, Taskbar::none}},
       .dock_icon_size = 38,
       .icon_size = 42,
       .items = 18,
       .categories = 5,
       .status_card = {{0, 0.36191246772259406, 0.5201382600928622}},
       .person_fences = {{.at = {0, 0.2710735701503007, 0.01588575705158052}, .w = 197, .h = 319}}},
      {{.change = Change::organise_full},
       {.change = Change::person_move, .fence = 8, .at = {0, 0.8893467565627965, 0.44248851304419906}}}}},
    {"a fence asked for beside the status card stands further up than it need",
     {{.screens = {{2893, 1055, 1.75, Taskbar::bottom}},
       .dock_tray = false,
       .dock_bottom_gap = 25,
       .icon_size = 70,
       .items = 7,
       .status_card = {{0, 0.6604213440699939, 0.9903883807843199}}},
      {{.change = Change::organise_new},
       {.change = Change::fence_at_point, .at = {0, 0.9682562719051074, 0.5804660788544798}}}}},
    {"a fence cut a fraction of a pixel short of one more row beside the room for it",
     {{.screens = {{978, 825, 1, Taskbar::bottom}},
       .dock_icon_size = 66,
       .items = 45,
       .categories = 4,
       .person_fences = {{.at = {0, 0.5115701261170358, 0.1322233904390741}, .w = 268, .h = 268}}},
      {{.change = Change::organise_new}}}},
    {"a fence asked for at a point loses its spot to the home of a fence it moved",
     {{.screens = {{2851, 683, 1, Taskbar::bottom}, {1024, 768, 1, Taskbar::bottom}, {2474, 1718, 1.5, Taskbar::top}},
       .dock_monitor = 2,
       .items = 25,
       .categories = 14},
      {{.change = Change::organise_new},
       {.change = Change::fence_at_point, .at = {1, 0.3231884669365574, 0.08282637276032499}},
       {.change = Change::hide_fence, .fence = 21},
       {.change = Change::fence_from_dock},
       {.change = Change::hide_fence, .fence = 11},
       {.change = Change::delete_fence},
       {.change = Change::remove_monitor, .at = {0, 0.2703006737671597, 0.22676240140898427}},
       {.change = Change::fence_at_point, .at = {0, 0.21336515433351386, 0.590782356543094}}}}},
    {"a fence asked for at a point opens only once laid out from the homes, beside the point",
     {{.screens = {{1280, 1024, 1, Taskbar::top}, {1778, 1920, 1.25, Taskbar::bottom}}, .items = 177, .categories = 11},
      {{.change = Change::organise_new},
       {.change = Change::remove_monitor, .at = {0, 0.059126974265121104, 0.41947944865400416}},
       {.change = Change::fence_at_point, .at = {0, 0.5106122142938762, 0.0897227569924804}}}}},
    {"a fence a fraction of a pixel short of showing all its items counts as whole beside an open empty fence",
     {{.screens = {{1600, 900, 1, Taskbar::top}},
       .dock_icon_size = 32,
       .dock_tray = false,
       .dock_bottom_gap = 137,
       .items = 10,
       .categories = 2},
      {{.change = Change::organise_new, .count = 14},
       {.change = Change::icon_size, .size = 36},
       {.change = Change::resize_monitor, .screen = {2093, 1086, 1.75, Taskbar::none}},
       {.change = Change::fence_at_point, .at = {0, 0.7843103191817526, 0.6808955221065982}}}}},
    {"a fence asked for at a point stands far from it where its nearest spot changes the others' nearest spots",
     {{.screens = {{2391, 1666, 2, Taskbar::left}},
       .items = 22,
       .categories = 2,
       .person_fences = {{.at = {0, 0.2694610167606049, 0.593326259070138}, .w = 390, .h = 332},
                         {.at = {0, 0.2255482635438262, 0.42222233764161016}, .w = 366, .h = 341}}},
      {{.change = Change::organise_new},
       {.change = Change::delete_fence},
       {.change = Change::resize_monitor, .screen = {1920, 1200, 1.5, Taskbar::bottom}},
       {.change = Change::fence_at_point, .at = {0, 0.9092039177444529, 0.10728709910073092}}}}},
};

// Plays the rows in table order within one test. The rows do not depend on each other, so a new
// one can go anywhere in the table, and a failure is told apart by the row's name, as the test
// runner sees only a single test.
TEST(LayoutInvariants, FixedCases) {
  // Binds by reference, so that the case with its vectors is not copied for each row. The two
  // names stand for the members of FixedCase in declaration order, not by their spelling.
  for (const auto& [name, c] : fixed_cases) {
    // first_failure gives a value that tests false when the case keeps its promises. ADD_FAILURE
    // records the failure and lets the loop go on, so one run reports each failing row; FAIL would
    // leave the test at the first one. The case is printed as it stands in the table, without
    // shrinking.
    if (const auto failure = first_failure(c)) ADD_FAILURE() << name << ": " << account(c, *failure);
  }
}

// The run's sequences in four parts, each a suite of its own: the test runner gives each suite its own process and
// time, so the parts share out the cores and each stays well within its time on a busy two-core machine. Part k
// runs the k-th quarter of the seeds; a run of one seed runs in the first.
void run_part(std::uint64_t part) {
  // Must equal the number of LayoutSequences suites at the end of the file. With 5 here and four
  // suites, the last fifth of the seeds would never run, and no test would tell.
  constexpr std::uint64_t parts = 4;
  // Each suite reads the seed and the number of sequences for itself, possibly in a process of its
  // own. The parts fit together only when the suites of one run get the same values for both.
  const std::uint64_t seed = from_environment("ORIVANE_LAYOUT_SEED", 1);
  // The number for the whole run, not for one part. With fewer than four, some parts have nothing
  // to do and their suites pass without playing a sequence.
  const std::uint64_t sequences = from_environment("ORIVANE_LAYOUT_SEQUENCES", default_sequences);
  // The first index of part k: sequences * k / 4 rounded up. Because a part ends where the next
  // one starts, the parts leave no gap and share no index, whatever the number. 1000 sequences
  // give 0, 250, 500, 750 and 1000; 10 give 0, 3, 5, 8 and 10, so parts of 3, 2, 3 and 2. Rounding
  // up is what puts a single sequence in part 0: start(0) is 3 / 4 = 0 and start(1) is 4 / 4 = 1,
  // as are the later ones. Rounding down would move it to the last part.
  const auto start = [&](std::uint64_t k) { return (sequences * k + parts - 1) / parts; };
  // The end is exclusive, and i counts from the start of the whole run, not of the part, so seed +
  // i is the same whichever suite reaches it. With seed 1 and 1000 sequences, part 1 plays i from
  // 250 to 499, which are the seeds 251 to 500. The next run without overlap starts at seed 1001.
  for (std::uint64_t i = start(part); i < start(part + 1); ++i) {
    // The generated case is a temporary that is gone after the check; only the failure is kept. A
    // passing sequence thus costs one generate and one first_failure, and the shrinking below is
    // paid for only after a failure.
    if (const auto failure = first_failure(generate(seed + i))) {
      // Generates the case a second time, which relies on generate giving the same case for the
      // same seed; it must not draw on the time or on anything left over from earlier calls.
      // shrink is also told which invariant broke, so that it can tell this failure from a
      // different one that a shorter case may show.
      const Case shortest = shrink(generate(seed + i), failure->violation.invariant);
      // FAIL returns from run_part, so a part stops at its first failing seed and leaves its later
      // ones unplayed; the other suites still run theirs. FAIL also requires a function that
      // returns void. The shortest case is checked again because the first failure belongs to the
      // longer case and may name other fences and steps. Reading that result without a test relies
      // on shrink returning a case that still fails. The printed command plays the one seed: with
      // a single sequence, part 0 covers i = 0 only.
      FAIL() << "seed " << seed + i << " (ORIVANE_LAYOUT_SEED=" << seed + i
             << " ORIVANE_LAYOUT_SEQUENCES=1 scripts/test --native LayoutSequences1):\n"
             << account(shortest, *first_failure(shortest));
    }
  }
}

// Suites count from 1 and parts from 0. This one has to keep part 0, because the command printed
// on a failure names LayoutSequences1, and a run of one seed has its only sequence in part 0.
TEST(LayoutSequences1, Random) { run_part(0); }
// By default i from 250 to 499. In a run of two sequences this suite is empty, since start(1) and
// start(2) are both 1.
TEST(LayoutSequences2, Random) { run_part(1); }
// By default i from 500 to 749. In a run of two sequences the second one is played here: start(2)
// is 7 / 4 = 1 and start(3) is 9 / 4 = 2.
TEST(LayoutSequences3, Random) { run_part(2); }
// By default i from 750 to 999. Its end, start(4), is (4 * sequences + 3) / 4, which is the number
// of sequences itself, so the last seed is not lost when the number does not divide by four.
TEST(LayoutSequences4, Random) { run_part(3); }

}  // namespace
}  // namespace orivane::layout_test
