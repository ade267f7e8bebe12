/*
 * Reads and writes a colour as "#rrggbb", reporting any other text as an error at the place it was
 * read.
 */
#include "platform/sim/entries/colour_entry.hpp"

#include <charconv>
#include <cstdio>

namespace orivane::core::json {

bool Rule<platform::sim::ColourEntry>::read(EventReader& in, platform::sim::ColourEntry& out) {
  const Event& event = in.next();
  if (event.kind != EventKind::string) return in.fail_type(event, Form<platform::sim::ColourEntry>::name());
  const std::string_view text = in.text(event);
  // The length is tested first, so the index and both pointers stay inside the text. from_chars
  // must then stop exactly at the end, which refuses "#12g456".
  const bool read = text.size() == 7 && text[0] == '#' &&
                    std::from_chars(text.data() + 1, text.data() + 7, out.rgb, 16).ptr == text.data() + 7;
  return read || in.fail_value(event, Form<platform::sim::ColourEntry>::name());
}

void Rule<platform::sim::ColourEntry>::write(Writer& out, const platform::sim::ColourEntry& value) {
  char text[8];
  // The mask keeps six digits, so "#", the digits and the final null fill all eight bytes: 0xFF80
  // becomes "#00ff80".
  std::snprintf(text, sizeof text, "#%06x", static_cast<unsigned>(value.rgb & 0xFFFFFF));
  out.string(text);
}

}  // namespace orivane::core::json
