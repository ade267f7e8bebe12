#pragma once
// Explorer's context menus of the world file: "context_menus": {"types": {".txt" | "folder" | "*": [entry]},
// "paths": {"<lower-case path>": [entry]}, "behaviour": {"<type or lower-case path>": {"delay_ms", "crash", "exit",
// "fail", "once"}}, "choice": an entry's text or verb, "shift": bool}. An entry is {"text", "verb", "icon":
// "#rrggbb" | {"color", "size": [w, h]}, "disabled", "checked", "separator", "extended", "lazy", "submenu":
// [entry], "fail"}.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <type_traits>
#include <variant>
#include <vector>

#include "core/json/record.hpp"
#include "core/json/variant_rule.hpp"
#include "platform/sim/entries/colour_entry.hpp"

namespace orivane::platform::sim {

// A menu picture of its own size: a plain opaque rectangle.
struct MenuIconEntry {
  ColourEntry color;
  std::array<std::uint32_t, 2> size{16, 16};
};

// A plain colour is a 16 by 16 picture.
using MenuIcon = std::variant<ColourEntry, MenuIconEntry>;

struct MenuItemEntry {
  std::string text;
  std::string verb;
  std::optional<MenuIcon> icon;
  bool disabled = false;
  bool checked = false;
  bool separator = false;  // the rest is ignored
  bool extended = false;   // shown only with Shift
  bool lazy = false;       // the submenu is filled only when a handler is asked to
  std::optional<std::vector<MenuItemEntry>> submenu;
  std::string fail;  // an invocation fails with this text when not empty
};

// What a handler does while the menu is built.
struct MenuBehaviourEntry {
  std::uint32_t delay_ms = 0;
  bool crash = false;                // ends the process as a faulting handler does
  std::optional<std::int32_t> exit;  // ends the process with this code
  std::string fail;                  // fails the build with this text when not empty
  bool once = false;                 // taken out of the world as it runs
};

using MenuItems = std::vector<MenuItemEntry>;

struct ContextMenusEntry {
  core::json::Keyed<MenuItems> types;  // by ".ext", "folder" or "*"
  core::json::Keyed<MenuItems> paths;  // by lower-case path
  core::json::Keyed<MenuBehaviourEntry> behaviour;
  std::optional<std::string> choice;  // none: a tracked menu is dismissed
  bool shift = false;
};

const core::json::Record<MenuIconEntry>& json_record(std::type_identity<MenuIconEntry>);
const core::json::Record<MenuItemEntry>& json_record(std::type_identity<MenuItemEntry>);
const core::json::Record<MenuBehaviourEntry>& json_record(std::type_identity<MenuBehaviourEntry>);
const core::json::Record<ContextMenusEntry>& json_record(std::type_identity<ContextMenusEntry>);

}  // namespace orivane::platform::sim
