/*
 * Maps the world's context menus to and from JSON through one table per struct, pairing each key
 * with a member. ContextMenusEntry is the outermost: its types and paths hold lists of
 * MenuItemEntry, whose icon may be a MenuIconEntry and whose submenu nests further items, and its
 * behaviour holds MenuBehaviourEntry values. The type_identity argument carries no data and only
 * picks the overload. Each table is built on the first call and shared from then on.
 */
#include "platform/sim/entries/context_menu_entry.hpp"

namespace orivane::platform::sim {

// A bare "#rrggbb" string is the other form of an icon and is not described by this table. The
// object form needs its color, while size may be left out and stays 16 by 16.
const core::json::Record<MenuIconEntry>& json_record(std::type_identity<MenuIconEntry>) {
  static const core::json::Record<MenuIconEntry> record{
      "MenuIconEntry", {{"color", &MenuIconEntry::color, core::json::required}, {"size", &MenuIconEntry::size}}};
  return record;
}

// Keys are written only when set, as the scripts write them: a separator is {"separator": true} alone.
const core::json::Record<MenuItemEntry>& json_record(std::type_identity<MenuItemEntry>) {
  static const core::json::Record<MenuItemEntry> record{"MenuItemEntry",
                                                        {{"text", &MenuItemEntry::text, core::json::when_set},
                                                         {"verb", &MenuItemEntry::verb, core::json::when_set},
                                                         {"icon", &MenuItemEntry::icon, core::json::when_set},
                                                         {"disabled", &MenuItemEntry::disabled, core::json::when_set},
                                                         {"checked", &MenuItemEntry::checked, core::json::when_set},
                                                         {"separator", &MenuItemEntry::separator, core::json::when_set},
                                                         {"extended", &MenuItemEntry::extended, core::json::when_set},
                                                         {"lazy", &MenuItemEntry::lazy, core::json::when_set},
                                                         {"submenu", &MenuItemEntry::submenu, core::json::when_set},
                                                         {"fail", &MenuItemEntry::fail, core::json::when_set}}};
  return record;
}

// exit is optional because 0 is a real exit code: {"exit": 0} ends the process, while leaving the
// key out does not.
const core::json::Record<MenuBehaviourEntry>& json_record(std::type_identity<MenuBehaviourEntry>) {
  static const core::json::Record<MenuBehaviourEntry> record{
      "MenuBehaviourEntry",
      {{"delay_ms", &MenuBehaviourEntry::delay_ms, core::json::when_set},
       {"crash", &MenuBehaviourEntry::crash, core::json::when_set},
       {"exit", &MenuBehaviourEntry::exit, core::json::when_set},
       {"fail", &MenuBehaviourEntry::fail, core::json::when_set},
       {"once", &MenuBehaviourEntry::once, core::json::when_set}}};
  return record;
}

// choice is optional too, so making no choice is kept apart from an empty text.
const core::json::Record<ContextMenusEntry>& json_record(std::type_identity<ContextMenusEntry>) {
  static const core::json::Record<ContextMenusEntry> record{
      "ContextMenusEntry",
      {{"types", &ContextMenusEntry::types, core::json::when_set},
       {"paths", &ContextMenusEntry::paths, core::json::when_set},
       {"behaviour", &ContextMenusEntry::behaviour, core::json::when_set},
       {"choice", &ContextMenusEntry::choice, core::json::when_set},
       {"shift", &ContextMenusEntry::shift, core::json::when_set}}};
  return record;
}

}  // namespace orivane::platform::sim
