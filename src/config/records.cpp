/*
 * Supplies the default records and the tables that tie each JSON key to a struct member. Every
 * json_record overload is chosen by an empty std::type_identity tag, so a table can be asked for
 * without an object of that type. The tables mirror the nesting of the structs: Config holds
 * settings, fences, widgets, pins and spaces, and those hold styles, corners and layouts, each
 * with a table of its own. Beside them stand small helpers for making the system space, placing a
 * space first and finding the status card to draw.
 */
#include "config/records.hpp"

#include <algorithm>
#include <utility>

namespace orivane::config {

using core::json::Record;

// The fields not named here keep their empty or false defaults, so path is empty and sync_system
// is off, which agrees with what normalize_config enforces on the first space. Designated
// initialisers must follow the order in which Space declares its members.
Space default_system_space() {
  return Space{.id = std::string(system_space_id), .name = "系统", .color = "#6b7390", .own_dock = true};
}

// The result points into `widgets` and owns nothing, so it is good only until that vector is
// changed or destroyed. Null covers both cases, the setting being off and no such widget in the
// list; with several status cards the first in the list wins.
const Widget* drawn_status_card(const std::vector<Widget>& widgets, const Settings& settings) {
  if (!settings.show_desktop_status) return nullptr;
  const auto card = std::find_if(widgets.begin(), widgets.end(),
                                 [](const Widget& widget) { return widget.kind == status_widget_kind; });
  return card == widgets.end() ? nullptr : &*card;
}

// The values come from the member initialisers in the struct. `spaces` therefore already holds the
// system space and `active_space` names it, so a default configuration passes normalize_config
// unchanged.
Config default_config() { return Config{}; }
Settings default_settings() { return Settings{}; }
// The id and monitor are left empty, so a caller that needs them has to fill them in.
Fence default_fence() { return Fence{}; }

// Takes the space by value and moves it in, so a caller can hand over a temporary without a copy.
// Every index moves up by one, and iterators, pointers and references into the vector no longer
// hold afterwards.
void insert_space_first(std::vector<Space>& spaces, Space space) { spaces.insert(spaces.begin(), std::move(space)); }

// The tables list the fields in the order the file writes them.

const Record<LiquidParams>& json_record(std::type_identity<LiquidParams>) {
  using P = LiquidParams;
  // Built once, on the first call, and kept until the program ends, so the returned reference
  // stays valid; the language makes that first initialisation safe across threads. The other
  // tables work the same way.
  static const Record<P> record{"LiquidParams",
                                {{"amp", &P::amp},
                                 {"range", &P::range},
                                 {"lag", &P::lag},
                                 {"bounce", &P::bounce},
                                 {"speed", &P::speed},
                                 {"refract", &P::refract},
                                 {"glow", &P::glow},
                                 {"ripple", &P::ripple}}};
  return record;
}

// Both members are plain strings, so the table itself does not limit `kind` to the known words.
// normalize_settings does that later and empties the slots it cannot use.
const Record<PieEntry>& json_record(std::type_identity<PieEntry>) {
  static const Record<PieEntry> record{"PieEntry", {{"kind", &PieEntry::kind}, {"id", &PieEntry::id}}};
  return record;
}

// A new setting needs both a member in Settings and a line here. The compiler checks the member
// pointer but not the key string, and changing a key leaves the value in existing files under the
// old name.
const Record<Settings>& json_record(std::type_identity<Settings>) {
  using S = Settings;
  static const Record<S> record{"Settings",
                                {{"autoOrganize", &S::auto_organize},
                                 {"hideDesktopIcons", &S::hide_desktop_icons},
                                 {"frost", &S::frost},
                                 {"frostBlur", &S::frost_blur},
                                 {"iconSize", &S::icon_size},
                                 {"sysmonIntervalMs", &S::sysmon_interval_ms},
                                 {"launchAtStartup", &S::launch_at_startup},
                                 {"accent", &S::accent},
                                 {"animSpeed", &S::anim_speed},
                                 {"liquidGlass", &S::liquid_glass},
                                 {"reduceEffects", &S::reduce_effects},
                                 {"liquidHover", &S::liquid_hover},
                                 {"liquid", &S::liquid},
                                 {"dockMagnify", &S::dock_magnify},
                                 {"dockTray", &S::dock_tray},
                                 {"dockIconSize", &S::dock_icon_size},
                                 {"dockBottomGap", &S::dock_bottom_gap},
                                 {"dockMonitor", &S::dock_monitor},
                                 {"showBall", &S::show_ball},
                                 {"showDesktopStatus", &S::show_desktop_status},
                                 {"pieMenu", &S::pie_menu},
                                 {"pieHotkey", &S::pie_hotkey},
                                 {"pieExclude", &S::pie_exclude},
                                 {"pieSlots", &S::pie_slots},
                                 {"pieItems", &S::pie_items},
                                 {"pieStyle", &S::pie_style},
                                 {"pieColor", &S::pie_color},
                                 {"pieLabels", &S::pie_labels},
                                 {"pieMaterial", &S::pie_material},
                                 {"pieSize", &S::pie_size},
                                 {"pieRunning", &S::pie_running},
                                 {"pieTrigger", &S::pie_trigger},
                                 {"switcher", &S::switcher},
                                 {"switcherIcon", &S::switcher_icon},
                                 {"shellMenu", &S::shell_menu},
                                 {"shellMenuStyled", &S::shell_menu_styled},
                                 {"shellMenuFold", &S::shell_menu_fold},
                                 {"shellMenuHidden", &S::shell_menu_hidden}}};
  return record;
}

// Fence and Widget both hold this record, so a key added here belongs to both. All members are
// optional, which keeps "not set" apart from a value such as 0 or false.
const Record<FenceStyle>& json_record(std::type_identity<FenceStyle>) {
  using F = FenceStyle;
  static const Record<F> record{"FenceStyle",
                                {{"color", &F::color},
                                 {"opacity", &F::opacity},
                                 {"radius", &F::radius},
                                 {"frost", &F::frost},
                                 {"titleColor", &F::title_color},
                                 {"iconSize", &F::icon_size},
                                 {"image", &F::image},
                                 {"imageOpacity", &F::image_opacity},
                                 {"imageBlur", &F::image_blur}}};
  return record;
}

const Record<FenceCorner>& json_record(std::type_identity<FenceCorner>) {
  using C = FenceCorner;
  static const Record<C> record{"FenceCorner", {{"x", &C::x}, {"y", &C::y}}};
  return record;
}

// `home` is an optional FenceCorner, so a layout without a recorded place differs from one whose
// place is the corner 0, 0.
const Record<ProgramLayout>& json_record(std::type_identity<ProgramLayout>) {
  using P = ProgramLayout;
  static const Record<P> record{
      "ProgramLayout",
      {{"cutForRoom", &P::cut_for_room}, {"rolledUpForRoom", &P::rolled_up_for_room}, {"home", &P::home}}};
  return record;
}

// Serves the fences of the active space in Config and those stored inside each Space, so both
// lists have one format and a fence can move between them without conversion.
const Record<Fence>& json_record(std::type_identity<Fence>) {
  using F = Fence;
  static const Record<F> record{"Fence",
                                {{"id", &F::id},
                                 {"title", &F::title},
                                 {"category", &F::category},
                                 {"monitor", &F::monitor},
                                 {"x", &F::x},
                                 {"y", &F::y},
                                 {"w", &F::w},
                                 {"h", &F::h},
                                 {"collapsed", &F::collapsed},
                                 {"hidden", &F::hidden},
                                 {"style", &F::style},
                                 {"items", &F::items},
                                 {"programLayout", &F::program_layout}}};
  return record;
}

const Record<Widget>& json_record(std::type_identity<Widget>) {
  using W = Widget;
  static const Record<W> record{
      "Widget",
      {{"id", &W::id}, {"kind", &W::kind}, {"monitor", &W::monitor}, {"x", &W::x}, {"y", &W::y}, {"style", &W::style}}};
  return record;
}

// Used for the dock's pins in Config as well as for the pins stored in a Space.
const Record<Pin>& json_record(std::type_identity<Pin>) {
  using P = Pin;
  static const Record<P> record{"Pin",
                                {{"id", &P::id},
                                 {"name", &P::name},
                                 {"target", &P::target},
                                 {"args", &P::args},
                                 {"icon", &P::icon},
                                 {"missing", &P::missing}}};
  return record;
}

// For the system space, `path`, `syncSystem` and `ownDock` are set to fixed values by
// normalize_config, so what a file says there does not last past that call.
const Record<Space>& json_record(std::type_identity<Space>) {
  using S = Space;
  static const Record<S> record{"Space",
                                {{"id", &S::id},
                                 {"name", &S::name},
                                 {"path", &S::path},
                                 {"color", &S::color},
                                 {"syncSystem", &S::sync_system},
                                 {"ownDock", &S::own_dock},
                                 {"wallpaper", &S::wallpaper},
                                 {"scanDrive", &S::scan_drive},
                                 {"fences", &S::fences},
                                 {"pins", &S::pins}}};
  return record;
}

// The root of the file. `learned` is an ordered map, so walking it gives the keys sorted whatever
// the order of insertion, and `ball` is either absent or exactly two integers.
const Record<Config>& json_record(std::type_identity<Config>) {
  using C = Config;
  static const Record<C> record{"Config",
                                {{"version", &C::version},
                                 {"theme", &C::theme},
                                 {"settings", &C::settings},
                                 {"fences", &C::fences},
                                 {"widgets", &C::widgets},
                                 {"learned", &C::learned},
                                 {"ball", &C::ball},
                                 {"fencesVisible", &C::fences_visible},
                                 {"iconsHiddenByUs", &C::icons_hidden_by_us},
                                 {"initialized", &C::initialized},
                                 {"pins", &C::pins},
                                 {"spaces", &C::spaces},
                                 {"activeSpace", &C::active_space},
                                 {"systemDesktop", &C::system_desktop}}};
  return record;
}

}  // namespace orivane::config
