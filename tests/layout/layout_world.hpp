#pragma once
// The desktop a case describes, as the program holds it, and the one place where a change reaches the program's
// layout code: `apply` calls the functions the program's commands and watchers call, with no program around them.

#include <optional>
#include <string>
#include <vector>

#include "config/records.hpp"
#include "layout_case.hpp"
#include "scanner/desktop_item.hpp"
#include "scanner/monitor_info.hpp"
#include "scanner/placement.hpp"

namespace orivane::layout_test {

struct World {
  config::Config config;
  scanner::ItemMap items;
  std::vector<Screen> screens;
  std::vector<int> screen_ids;  // a monitor keeps its name while others come and go
  int next_screen_id = 0;
  int next_item = 0;
  int categories = 0;
  std::vector<scanner::MonitorInfo> monitors;
};

// What a change did that the checks need to know.
struct Applied {
  // The fence the person moved, resized, rolled up or opened.
  std::optional<std::string> person_fence;
  // The fence the person deleted.
  std::optional<std::string> deleted_fence;
  // The fences the person hid or showed again: whoever's they were, they stay.
  std::vector<std::string> hidden_or_shown;
  // A fence asked for at a point: its id and the point in its monitor's logical pixels.
  std::optional<std::string> asked_fence;
  scanner::FencePoint asked_point;
  // Whether the person was told that the desktop is full.
  bool told_full = false;
  // A full organise, after which every fence is the program's.
  bool full_organise = false;
};

World make_world(const Desktop& desktop);
Applied apply(World& world, const Step& step);

// Takes `step` back on `world`, which `step` made from `before`, as the person would: the icon size set back, the
// hidden fence shown, the monitor that went come back (or the one that came go again), the resized one at its size
// again. False for a step that has no such undo.
bool undo(World& world, const World& before, const Step& step);

// The status card turned off and on again, as the settings' switch does; false when there is none.
bool card_off_and_on(World& world);

// Everything laid out again with nothing changed, as any change that touches no fence does.
void lay_out_again(World& world);

// The shown fences in the order steps count them.
std::vector<const config::Fence*> shown_fences(const World& world);

}  // namespace orivane::layout_test
