#pragma once
// The top-level windows and their children: "windows": [{"handle", "parent", "owner", "class", "title", "pid",
// "rect", "visible", "style", "ex_style", "region": null | [{"kind", "rect", "corner_width", "corner_height",
// "op"}], "props": {"<name>": n}, "hung", "made_here", "pinned", "thread", "cloaked": bool | "fail",
// "last_active_popup", "client": [w, h]}] in z-order, the top first. A window may carry keys other services own
// (a notification-area button's "picture"); the table skips them and the window table's changes leave them be.
// "sent_commands" and "posted_commands": [{"handle", "command"}] record every command sent or posted to a window.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "core/json/record.hpp"
#include "platform/rect_json.hpp"
#include "platform/sim/entries/named_value_rule.hpp"
#include "platform/windows.hpp"

namespace orivane::platform::sim {

// Whether the system hides the window from view; `fail` makes the query itself fail.
enum class Cloaked { no, yes, fail };

struct WindowEntry {
  std::uint64_t handle = 0;
  std::uint64_t parent = 0;
  std::uint64_t owner = 0;
  std::string class_name;
  std::string title;
  std::int64_t pid = 0;
  Rect rect;
  bool visible = false;
  std::uint32_t style = 0;
  std::uint32_t ex_style = 0;
  std::optional<Region> region;  // absent: the whole window
  core::json::Keyed<std::int64_t> props;
  bool hung = false;
  bool made_here = false;               // made by a process of the program, and dropped when that process is gone
  bool pinned = false;                  // held in the top-most band whichever process moves it
  std::optional<std::uint32_t> thread;  // absent: the process id (one GUI thread per process)
  Cloaked cloaked = Cloaked::no;
  std::uint64_t last_active_popup = 0;                 // 0 or a window that is gone: the window itself
  std::optional<std::array<std::uint32_t, 2>> client;  // absent: the rectangle's size

  std::uint32_t gui_thread() const { return thread ? *thread : static_cast<std::uint32_t>(pid); }
  bool topmost() const { return (ex_style & window_ex_style::topmost) != 0; }
};

struct SentCommandEntry {
  std::uint64_t handle = 0;
  std::uint32_t command = 0;
};

// The window with the handle, if the table holds one; none for the null handle.
const WindowEntry* find_window(const std::vector<WindowEntry>& windows, std::uint64_t handle);

const core::json::Record<WindowEntry>& json_record(std::type_identity<WindowEntry>);
const core::json::Record<SentCommandEntry>& json_record(std::type_identity<SentCommandEntry>);

}  // namespace orivane::platform::sim

namespace orivane::platform {

const std::vector<std::string_view>& value_names(std::type_identity<RegionShape::Kind>);
const std::vector<std::string_view>& value_names(std::type_identity<RegionShape::Op>);
const core::json::Record<RegionShape>& json_record(std::type_identity<RegionShape>);

}  // namespace orivane::platform

namespace orivane::core::json {

template <>
struct Rule<platform::sim::Cloaked> {
  using Cloaked = platform::sim::Cloaked;
  static bool read(EventReader& in, Cloaked& out) {
    const Event& event = in.next();
    if (event.kind == EventKind::boolean) {
      out = event.boolean ? Cloaked::yes : Cloaked::no;
      return true;
    }
    if (event.kind == EventKind::string && in.text(event) == "fail") {
      out = Cloaked::fail;
      return true;
    }
    return in.fail_type(event, "a boolean or \"fail\"");
  }
  static void write(Writer& out, Cloaked value) {
    if (value == Cloaked::fail) {
      out.string("fail");
    } else {
      out.boolean(value == Cloaked::yes);
    }
  }
  static bool equal(Cloaked a, Cloaked b) { return a == b; }
  static std::string page_type(PageTypes&) { return "boolean | \"fail\""; }
};

}  // namespace orivane::core::json
