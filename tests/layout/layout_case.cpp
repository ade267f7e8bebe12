/*
 * Prints a Case as C++ source that builds the same Case again. initializer joins the text of the
 * desktop and of each step; desktop_text and step_text pass their fields one by one to Fields,
 * which leaves out those equal to a default-constructed object. A field added to Desktop,
 * PersonFence or Step needs its own add call here, at its place in declaration order, or a printed
 * case silently loses it. describe gives one step in the same form.
 */
#include "layout_case.hpp"

#include <array>
#include <charconv>
#include <string_view>

namespace orivane::layout_test {
namespace {

// std::to_chars without a precision writes the shortest text that reads back as the same double,
// so a pasted case repeats exactly: 1.25 gives "1.25" and 1.0 gives "1". The 32 characters hold
// any double in this form.
std::string number(double value) {
  std::array<char, 32> text{};
  const auto end = std::to_chars(text.data(), text.data() + text.size(), value).ptr;
  return {text.data(), end};
}

std::string_view taskbar_name(Taskbar taskbar) {
  switch (taskbar) {
    case Taskbar::none:
      return "Taskbar::none";
    case Taskbar::bottom:
      return "Taskbar::bottom";
    case Taskbar::top:
      return "Taskbar::top";
    case Taskbar::left:
      return "Taskbar::left";
  }
  return "";
}

// Indexed by the value of Change, so the order must be the enum's. A change added to the enum
// needs its name at the same place here; a value past the end makes at() throw.
constexpr std::array<std::string_view, 16> change_names{
    "organise_new", "organise_full",  "fence_at_point", "fence_from_dock", "icon_size",  "fence_icon_size",
    "add_monitor",  "remove_monitor", "resize_monitor", "delete_fence",    "hide_fence", "open_fence",
    "person_move",  "person_resize",  "person_roll",    "show_hidden"};

std::string_view change_name(Change change) { return change_names.at(static_cast<std::size_t>(change)); }

// Positional, so all four values are written even when they are defaults, in the order Screen
// declares them: {800, 600, 1, Taskbar::none}.
std::string screen_text(const Screen& s) {
  return "{" + std::to_string(s.w) + ", " + std::to_string(s.h) + ", " + number(s.scale) + ", " +
         std::string(taskbar_name(s.taskbar)) + "}";
}

std::string spot_text(const Spot& s) {
  return "{" + std::to_string(s.monitor) + ", " + number(s.x) + ", " + number(s.y) + "}";
}

// Designated initializers of the fields that differ from their defaults, in declaration order.
class Fields {
 public:
  template <typename T>
  Fields& add(std::string_view name, const T& value, const T& plain, std::string text) {
    if (value == plain) return *this;
    if (!m_text.empty()) m_text += ", ";
    m_text += "." + std::string(name) + " = " + text;
    return *this;
  }
  std::string braced() const { return "{" + m_text + "}"; }

 private:
  std::string m_text;
};

template <typename T, typename Print>
std::string list_text(const std::vector<T>& values, Print print) {
  std::string text = "{";
  // A size above 1 means that something already follows the opening brace, so the first value gets
  // no comma. An empty list gives "{}".
  for (const T& value : values) text += (text.size() > 1 ? ", " : "") + print(value);
  return text + "}";
}

bool same_screen(const Screen& a, const Screen& b) {
  return a.w == b.w && a.h == b.h && a.scale == b.scale && a.taskbar == b.taskbar;
}
bool same_spot(const Spot& a, const Spot& b) { return a.monitor == b.monitor && a.x == b.x && a.y == b.y; }

// Screen has no operator==, which Fields::add needs for its comparison; this wrapper supplies it.
struct ScreenField {
  Screen value;
  bool operator==(const ScreenField& o) const { return same_screen(value, o.value); }
};
struct SpotField {
  Spot value;
  bool operator==(const SpotField& o) const { return same_spot(value, o.value); }
};

std::string person_fence_text(const PersonFence& f) {
  const PersonFence plain;
  return Fields()
      .add("at", SpotField{f.at}, SpotField{plain.at}, spot_text(f.at))
      .add("w", f.w, plain.w, number(f.w))
      .add("h", f.h, plain.h, number(f.h))
      .add("collapsed", f.collapsed, plain.collapsed, f.collapsed ? "true" : "false")
      .braced();
}

std::string desktop_text(const Desktop& d) {
  const Desktop plain;
  const auto screens = list_text(d.screens, screen_text);
  // The default is one plain Screen, not an empty list. The comparison is made here and passed to
  // add as a bool, with true standing for "as the default".
  const bool default_screens = d.screens.size() == 1 && same_screen(d.screens.front(), Screen{});
  return Fields()
      .add("screens", default_screens, true, screens)
      .add("dock_monitor", d.dock_monitor, plain.dock_monitor, std::to_string(d.dock_monitor))
      .add("dock_icon_size", d.dock_icon_size, plain.dock_icon_size, std::to_string(d.dock_icon_size))
      .add("dock_tray", d.dock_tray, plain.dock_tray, d.dock_tray ? "true" : "false")
      .add("dock_bottom_gap", d.dock_bottom_gap, plain.dock_bottom_gap, std::to_string(d.dock_bottom_gap))
      .add("icon_size", d.icon_size, plain.icon_size, std::to_string(d.icon_size))
      .add("items", d.items, plain.items, std::to_string(d.items))
      .add("categories", d.categories, plain.categories, std::to_string(d.categories))
      .add("status_card", d.status_card.empty(), true, list_text(d.status_card, spot_text))
      .add("person_fences", d.person_fences.empty(), true, list_text(d.person_fences, person_fence_text))
      .braced();
}

std::string step_text(const Step& s) {
  const Step plain;
  // The change is compared as true against false, so it is written even when it is organise_new,
  // the default.
  return Fields()
      .add("change", true, false, "Change::" + std::string(change_name(s.change)))
      .add("count", s.count, plain.count, std::to_string(s.count))
      .add("categories", s.categories, plain.categories, std::to_string(s.categories))
      .add("removed", s.removed, plain.removed, std::to_string(s.removed))
      .add("fence", s.fence, plain.fence, std::to_string(s.fence))
      .add("size", s.size, plain.size, std::to_string(s.size))
      .add("at", SpotField{s.at}, SpotField{plain.at}, spot_text(s.at))
      .add("screen", ScreenField{s.screen}, ScreenField{plain.screen}, screen_text(s.screen))
      .add("w", s.w, plain.w, number(s.w))
      .add("h", s.h, plain.h, number(s.h))
      .braced();
}

}  // namespace

std::string initializer(const Case& c) {
  std::string text = "{" + desktop_text(c.desktop) + ",\n {";
  // A plain desktop with one organise_new step gives "{{}," and, on the next line, "{{.change =
  // Change::organise_new}}}", the shape of a FixedCase's second member.
  for (std::size_t i = 0; i < c.steps.size(); ++i) text += (i ? ",\n  " : "") + step_text(c.steps[i]);
  return text + "}}";
}

std::string describe(const Step& step) { return step_text(step); }

}  // namespace orivane::layout_test
