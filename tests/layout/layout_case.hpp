#pragma once
// A desktop and a sequence of changes to it, as the layout invariant test generates, shrinks and prints them. Every
// field is plain data, so that a failing case prints as the initializer that brings it back as a fixed case.

#include <cstdint>
#include <string>
#include <vector>

namespace orivane::layout_test {

enum class Taskbar { none, bottom, top, left };

// A monitor: its size in physical pixels, its scale and where the taskbar takes its part of the work area.
struct Screen {
  int w = 1920;
  int h = 1080;
  double scale = 1;
  Taskbar taskbar = Taskbar::bottom;
};

// A place on a monitor's work area as fractions of its width and height, so that it stays on the monitor when
// the shrinker changes the monitor's size.
struct Spot {
  int monitor = 0;
  double x = 0;
  double y = 0;
};

// An empty fence the person made and placed before the sequence starts.
struct PersonFence {
  Spot at;
  double w = 300;
  double h = 200;
  bool collapsed = false;
};

struct Desktop {
  std::vector<Screen> screens{Screen{}};  // the first is the primary one
  int dock_monitor = 0;
  int dock_icon_size = 48;
  bool dock_tray = true;
  int dock_bottom_gap = 10;
  int icon_size = 48;
  int items = 0;                  // on the desktop at the first organise
  int categories = 1;             // how many categories they fall in
  std::vector<Spot> status_card;  // none or one
  std::vector<PersonFence> person_fences;
};

enum class Change {
  organise_new,     // `count` new items (in up to `categories` new categories) and `removed` gone, then organised
  organise_full,    // "全部重新整理"
  fence_at_point,   // a fence asked for at `at`
  fence_from_dock,  // the dock menu's new fence, asked for at the middle of the dock's monitor
  icon_size,        // the settings' icon size becomes `size`
  fence_icon_size,  // `fence` draws its items at `size`
  add_monitor,      // `screen` joins at the right
  remove_monitor,   // `at.monitor` goes
  resize_monitor,   // `at.monitor` becomes `screen`
  delete_fence,     // the person deletes `fence`
  hide_fence,       // the person hides `fence`
  open_fence,       // the person opens the `fence`-th rolled-up fence
  person_move,      // the person drags `fence` to `at`'s monitor and place
  person_resize,    // the person gives `fence` the size `w` by `h`
  person_roll,      // the person rolls `fence` up, or opens it when it is rolled up
  show_hidden,      // the dock menu's "恢复隐藏的框" shows every hidden fence again
};

// One change. `fence` counts the shown fences in their order, wrapping around, so that a step keeps a meaning when
// the shrinker drops steps before it.
struct Step {
  Change change = Change::organise_new;
  int count = 0;
  int categories = 0;
  int removed = 0;
  int fence = 0;
  int size = 48;
  Spot at;
  Screen screen;
  double w = 300;
  double h = 200;
};

struct Case {
  Desktop desktop;
  std::vector<Step> steps;
};

// The case as a C++ initializer of a Case, to paste into the test's fixed cases.
std::string initializer(const Case& c);
// One step in words, for the failure's account.
std::string describe(const Step& step);

}  // namespace orivane::layout_test
