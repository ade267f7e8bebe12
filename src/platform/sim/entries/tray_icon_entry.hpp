#pragma once
// The notification icons of the world file: "tray_icons": [{"toolbar", "owner", "id", "callback", "version", "tip",
// "icon", "button_hidden", "hang", "command", "hidden", "guid"}], in list order (a toolbar's buttons in that
// order), and the picture descriptions that icons and the system buttons' client areas carry.

#include <cstdint>
#include <optional>
#include <string>
#include <type_traits>

#include "core/json/record.hpp"
#include "platform/sim/entries/colour_entry.hpp"

namespace orivane::platform::sim {

// A picture drawn by draw_tray_picture: a shape and its colours over a fill.
struct TrayPictureEntry {
  std::optional<ColourEntry> background;  // a window's own background; none: the fill
  std::uint64_t handle = 0;               // an icon's handle (0: none)
  std::uint32_t size = 16;                // an icon's own width
  std::string shape;                      // "square", "ring"; anything else is a disc
  std::optional<ColourEntry> color;       // none: white
  std::optional<ColourEntry> mark;        // a dot in the middle
  std::uint32_t alpha = 255;              // the shape's opacity; above 255 is opaque
};

struct TrayIconEntry {
  // The Explorer toolbar whose button it is; none: the icon reaches the program's tray host instead.
  std::optional<std::uint64_t> toolbar;
  std::uint64_t owner = 0;  // the program's window
  std::uint32_t id = 0;
  std::uint32_t callback = 0;
  std::uint32_t version = 0;
  std::string tip;
  std::optional<TrayPictureEntry> icon;
  bool button_hidden = false;            // the toolbar button's hidden state
  bool hang = false;                     // messages about its button time out
  std::optional<std::uint32_t> command;  // the button's command id; none: 1000 + its place
  bool hidden = false;                   // a tray-host icon's own hidden state
  std::string guid;                      // 32 hexadecimal digits; any other text is none
};

const core::json::Record<TrayPictureEntry>& json_record(std::type_identity<TrayPictureEntry>);
const core::json::Record<TrayIconEntry>& json_record(std::type_identity<TrayIconEntry>);

}  // namespace orivane::platform::sim
