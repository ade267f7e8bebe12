#pragma once
// A colour of the world file, written "#rrggbb" (pictures of tray icons and system buttons, menu entries' icons).
// Any other text is an error where the colour is read, not a colour of its own choosing.

#include <cstdint>
#include <string>

#include "core/json/rules.hpp"
#include "core/json/variant_rule.hpp"

namespace orivane::platform::sim {

struct ColourEntry {
  std::uint32_t rgb = 0;  // 0xRRGGBB
};

}  // namespace orivane::platform::sim

namespace orivane::core::json {

template <>
struct Rule<platform::sim::ColourEntry> {
  static bool read(EventReader& in, platform::sim::ColourEntry& out);
  static void write(Writer& out, const platform::sim::ColourEntry& value);
  static bool equal(const platform::sim::ColourEntry& a, const platform::sim::ColourEntry& b) { return a.rgb == b.rgb; }
  static std::string page_type(PageTypes&) { return "string"; }
};

template <>
struct Form<platform::sim::ColourEntry> {
  static bool opens(EventKind kind) { return kind == EventKind::string; }
  static std::string name() { return "a colour \"#rrggbb\""; }
};

}  // namespace orivane::core::json
