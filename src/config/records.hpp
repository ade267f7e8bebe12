#pragma once
// The records of the persistent configuration: `Config` and everything inside it, with the defaults a
// first start begins with. Each record is also declared to the JSON core (`json_record`), whose field
// table fixes the JSON key of every member and the order in which the file lists them.
//
// Members are the JSON keys in snake_case (`fencesVisible` is `fences_visible`). A default-made
// `Config`, `Settings`, `LiquidParams` or `Fence` holds the defaults that a missing key takes; a
// default-made `Widget`, `Pin`, `Space` or `PieEntry` holds the empty values.

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "core/json/record.hpp"

namespace orivane::config {

// The eight parameters of the liquid hover effect; clamp_liquid_params brings them into range.
struct LiquidParams {
  double amp = 5;
  double range = 34;
  double lag = 70;
  double bounce = 64;
  double speed = 1;
  double refract = 7;
  double glow = 85;
  double ripple = 50;

  bool operator==(const LiquidParams&) const = default;
};

// The eight numbers in key order, for code that treats them alike.
inline constexpr std::array<double LiquidParams::*, 8> liquid_param_members = {
    &LiquidParams::amp,   &LiquidParams::range,   &LiquidParams::lag,  &LiquidParams::bounce,
    &LiquidParams::speed, &LiquidParams::refract, &LiquidParams::glow, &LiquidParams::ripple};

// One configured slot of the pie: kind "pin", "item" or "action", and the pin's, item's or action's id.
struct PieEntry {
  std::string kind;
  std::string id;

  bool operator==(const PieEntry&) const = default;
};

struct Settings {
  bool auto_organize = true;
  bool hide_desktop_icons = true;
  bool frost = true;
  std::uint32_t frost_blur = 50;
  std::uint32_t icon_size = 48;
  std::uint64_t sysmon_interval_ms = 1000;  // read through effective_sysmon_interval
  bool launch_at_startup = false;
  std::optional<std::string> accent;
  double anim_speed = 1.0;
  bool liquid_glass = true;
  bool reduce_effects = false;
  bool liquid_hover = true;
  LiquidParams liquid;
  bool dock_magnify = true;
  bool dock_tray = true;
  std::uint32_t dock_icon_size = 48;
  std::uint32_t dock_bottom_gap = 10;
  std::optional<std::string> dock_monitor;
  bool show_ball = false;
  bool show_desktop_status = false;
  bool pie_menu = true;
  std::string pie_hotkey = "Alt+Q";
  std::vector<std::string> pie_exclude;
  std::uint32_t pie_slots = 8;
  // Absent: the pie follows the dock. Present: pie_slots - 2 sectors, each an entry or empty.
  std::optional<std::vector<std::optional<PieEntry>>> pie_items;
  std::string pie_style = "ring";
  std::string pie_color = "theme";
  bool pie_labels = true;
  std::string pie_material = "liquid";
  std::uint32_t pie_size = 100;
  bool pie_running = true;
  std::string pie_trigger = "tap";
  bool switcher = true;
  std::uint32_t switcher_icon = 52;
  bool shell_menu = true;
  bool shell_menu_styled = true;
  bool shell_menu_fold = false;
  std::vector<std::string> shell_menu_hidden;

  bool operator==(const Settings&) const = default;
};

// The look of a fence or a widget; an absent field leaves the choice to the settings or the theme.
struct FenceStyle {
  std::optional<std::string> color;
  std::optional<double> opacity;
  std::optional<double> radius;
  std::optional<bool> frost;
  std::optional<std::string> title_color;
  std::optional<std::uint32_t> icon_size;
  std::optional<std::string> image;
  std::optional<double> image_opacity;
  std::optional<double> image_blur;

  bool operator==(const FenceStyle&) const = default;
};

// A fence's top-left corner on its monitor, in logical pixels.
struct FenceCorner {
  double x = 0;
  double y = 0;

  bool operator==(const FenceCorner&) const = default;
};

// Why the program gave up part of a fence it lays out: only for want of room, and undone when room comes back.
struct ProgramLayout {
  bool cut_for_room = false;        // shorter than its items need: it scrolls
  bool rolled_up_for_room = false;  // rolled up (`collapsed`)
  // Where the program put it when it made it or organised in full. It goes back there whenever that place is free,
  // so that what a passing change moved (a monitor gone for a moment, a larger icon size, a neighbour shown again)
  // comes back; no other change moves it. Absent in files written before it was kept: where it stands then.
  std::optional<FenceCorner> home;

  bool operator==(const ProgramLayout&) const = default;
};

struct Fence {
  std::string id;
  std::string title = "新建框";
  std::optional<std::string> category;
  std::string monitor;
  double x = 80;
  double y = 80;
  double w = 320;
  double h = 220;
  bool collapsed = false;
  bool hidden = false;
  FenceStyle style;
  std::vector<std::string> items;  // DesktopItem ids in display order
  // Present while the program owns the fence's place, height and roll-up (it placed, cut or rolled it up); absent
  // for the person's fences (moved, resized or rolled by them) and in files written before it was kept.
  std::optional<ProgramLayout> program_layout;

  bool operator==(const Fence&) const = default;
};

// A card on the desktop; kind "desktop-status" (the status card) is the only kind in use.
struct Widget {
  std::string id;
  std::string kind;
  std::string monitor;
  double x = 0;
  double y = 0;
  FenceStyle style;

  bool operator==(const Widget&) const = default;
};

struct Pin {
  std::string id;
  std::string name;
  std::string target;
  std::string args;
  std::optional<std::string> icon;
  bool missing = false;

  bool operator==(const Pin&) const = default;
};

struct Space {
  std::string id;
  std::string name;
  std::string path;
  std::string color;
  bool sync_system = false;
  bool own_dock = false;
  std::optional<std::string> wallpaper;
  bool scan_drive = false;
  std::vector<Fence> fences;  // while another space is active
  std::vector<Pin> pins;      // while they are not the dock's

  bool operator==(const Space&) const = default;
};

inline constexpr std::uint32_t current_config_version = 3;
inline constexpr std::string_view system_space_id = "system";
inline constexpr std::string_view status_widget_kind = "desktop-status";

// The system space: id "system", name "系统", its own dock, no folder of its own.
Space default_system_space();

// The status card the desktop draws: the first "desktop-status" widget while `showDesktopStatus` is on, else none.
const Widget* drawn_status_card(const std::vector<Widget>& widgets, const Settings& settings);

struct Config {
  std::uint32_t version = current_config_version;
  std::string theme = "minimal";
  Settings settings;
  std::vector<Fence> fences;  // of the active space
  std::vector<Widget> widgets;
  std::map<std::string, std::string> learned;  // learn key -> category key
  std::optional<std::array<std::int32_t, 2>> ball;
  bool fences_visible = false;
  bool icons_hidden_by_us = false;
  bool initialized = false;
  std::vector<Pin> pins;  // the dock's
  std::vector<Space> spaces = {default_system_space()};
  std::string active_space = std::string(system_space_id);
  std::string system_desktop;

  bool operator==(const Config&) const = default;
};

Config default_config();
Settings default_settings();
Fence default_fence();

// Puts `space` at position 0; the others move back by one and keep their order.
void insert_space_first(std::vector<Space>& spaces, Space space);

const core::json::Record<LiquidParams>& json_record(std::type_identity<LiquidParams>);
const core::json::Record<PieEntry>& json_record(std::type_identity<PieEntry>);
const core::json::Record<Settings>& json_record(std::type_identity<Settings>);
const core::json::Record<FenceStyle>& json_record(std::type_identity<FenceStyle>);
const core::json::Record<FenceCorner>& json_record(std::type_identity<FenceCorner>);
const core::json::Record<ProgramLayout>& json_record(std::type_identity<ProgramLayout>);
const core::json::Record<Fence>& json_record(std::type_identity<Fence>);
const core::json::Record<Widget>& json_record(std::type_identity<Widget>);
const core::json::Record<Pin>& json_record(std::type_identity<Pin>);
const core::json::Record<Space>& json_record(std::type_identity<Space>);
const core::json::Record<Config>& json_record(std::type_identity<Config>);

}  // namespace orivane::config
