#include <signal.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "platform/region_data.hpp"
#include "platform/sim/host_error.hpp"
#include "platform/sim/json_geometry.hpp"
#include "platform/sim/services.hpp"
#include "platform/types.hpp"

namespace orivane::platform::sim {
namespace {

namespace json = boost::json;

// State layout: "windows": [{"handle", "parent", "owner", "class", "title", "pid", "rect", "visible", "style",
// "ex_style", "region", "props", "hung", "pinned"}] in z-order, the top first; "foreground": handle; "next_handle": n;
// "sent_commands": [{"handle", "command"}] records every command sent and "posted_commands" every one posted;
// "show_takes_foreground": true makes a shown window take the foreground, as the system may do; "pointer":
// {"position": [x, y], "buttons": ["left", "right", "middle", "x1", "x2"]} is the cursor and the buttons held now.
// A window's "cloaked" is true, or "fail" to make the query fail; its "last_active_popup" names its owned pop-up
// that was active last. "input_attachments": [{"from", "to"}] are the thread pairs joined now;
// "foreground_policy" is "allow" (absent), "refuse" (no change of the foreground succeeds) or "attached" (only a
// caller of our process, or one whose thread is joined to the foreground window's thread, may move it).

std::uint64_t handle_of(const json::value& window) {
  return window.is_object() ? static_cast<std::uint64_t>(json_int(window.as_object(), "handle")) : 0;
}

std::uint64_t parent_of(const json::object& window) { return static_cast<std::uint64_t>(json_int(window, "parent")); }

bool is_topmost(const json::object& window) {
  return (static_cast<std::uint32_t>(json_int(window, "ex_style")) & window_ex_style::topmost) != 0;
}

const char* kind_name(RegionShape::Kind kind) {
  switch (kind) {
    case RegionShape::Kind::rectangle:
      return "rectangle";
    case RegionShape::Kind::ellipse:
      return "ellipse";
    case RegionShape::Kind::rounded:
      return "rounded";
  }
  return "rectangle";
}

std::optional<Region> region_from_json(const json::value* value) {
  if (value == nullptr || !value->is_array()) return std::nullopt;
  Region out;
  for (const auto& item : value->as_array()) {
    if (!item.is_object()) continue;
    const auto& shape = item.as_object();
    const std::string kind = json_text(shape, "kind");
    RegionShape parsed;
    parsed.kind = kind == "ellipse"   ? RegionShape::Kind::ellipse
                  : kind == "rounded" ? RegionShape::Kind::rounded
                                      : RegionShape::Kind::rectangle;
    parsed.rect = rect_from_json(shape.if_contains("rect"));
    parsed.corner_width = static_cast<std::int32_t>(json_int(shape, "corner_width"));
    parsed.corner_height = static_cast<std::int32_t>(json_int(shape, "corner_height"));
    // Worlds written before shapes could subtract carry no "op": they add.
    parsed.op = json_text(shape, "op") == "subtract" ? RegionShape::Op::subtract : RegionShape::Op::add;
    out.push_back(parsed);
  }
  return out;
}

json::value region_to_json(const std::optional<Region>& region) {
  if (!region) return nullptr;
  json::array out;
  for (const auto& shape : *region) {
    json::object record{{"kind", kind_name(shape.kind)},
                        {"rect", rect_to_json(shape.rect)},
                        {"corner_width", shape.corner_width},
                        {"corner_height", shape.corner_height}};
    if (shape.op == RegionShape::Op::subtract) record["op"] = "subtract";
    out.push_back(std::move(record));
  }
  return out;
}

WindowInfo info_from_json(const json::object& window) {
  WindowInfo out;
  out.handle = {static_cast<std::uint64_t>(json_int(window, "handle"))};
  out.parent = {parent_of(window)};
  out.owner = {static_cast<std::uint64_t>(json_int(window, "owner"))};
  out.class_name = json_text(window, "class");
  out.title = json_text(window, "title");
  out.process_id = static_cast<std::uint32_t>(json_int(window, "pid"));
  out.rect = rect_from_json(window.if_contains("rect"));
  out.visible = json_bool(window, "visible");
  out.style = static_cast<std::uint32_t>(json_int(window, "style"));
  out.ex_style = static_cast<std::uint32_t>(json_int(window, "ex_style"));
  out.region = region_from_json(window.if_contains("region"));
  return out;
}

const json::object* find_window(const json::array& windows, WindowHandle handle) {
  for (const auto& window : windows) {
    if (handle_of(window) == handle.value && handle) return &window.as_object();
  }
  return nullptr;
}

std::size_t index_of(const json::array& windows, WindowHandle handle) {
  for (std::size_t i = 0; i < windows.size(); ++i) {
    if (handle_of(windows[i]) == handle.value) return i;
  }
  return windows.size();
}

core::Error no_window() { return make_error(error_code::invalid_window_handle, "Invalid window handle."); }

// Whether the window takes input at the screen point (its rectangle and region).
bool takes_input_at(const json::object& window, Point point) {
  if (!json_bool(window, "visible")) return false;
  const auto ex_style = static_cast<std::uint32_t>(json_int(window, "ex_style"));
  const auto click_through = window_ex_style::layered | window_ex_style::transparent;
  if ((ex_style & click_through) == click_through) return false;
  const Rect rect = rect_from_json(window.if_contains("rect"));
  if (!rect.contains(point)) return false;
  const auto region = region_from_json(window.if_contains("region"));
  if (!region) return true;
  return region_contains(*region, {point.x - rect.left, point.y - rect.top});
}

// Where a window of the normal band goes when raised: above the first other top-level window outside the
// top-most band.
std::size_t top_of_normal_band(const json::array& windows) {
  for (std::size_t i = 0; i < windows.size(); ++i) {
    const auto& window = windows[i].as_object();
    if (parent_of(window) == 0 && !is_topmost(window)) return i;
  }
  return windows.size();
}

bool process_alive(std::int64_t pid) { return pid > 0 && (::kill(static_cast<pid_t>(pid), 0) == 0 || errno != ESRCH); }

class SimWindows final : public Windows {
 public:
  explicit SimWindows(std::shared_ptr<World> world) : m_world(std::move(world)) {}

  std::vector<WindowHandle> top_level_windows() override {
    std::vector<WindowHandle> out;
    for (const auto& window : windows_now()) {
      if (window.is_object() && parent_of(window.as_object()) == 0) out.push_back({handle_of(window)});
    }
    return out;
  }

  std::optional<WindowHandle> find_top_level(std::string_view class_name) override {
    return find_with_parent(WindowHandle{}, class_name);
  }

  std::optional<WindowHandle> find_child(WindowHandle parent, std::string_view class_name) override {
    if (!parent) return std::nullopt;
    return find_with_parent(parent, class_name);
  }

  std::vector<WindowHandle> child_windows(WindowHandle parent) override {
    std::vector<WindowHandle> out;
    if (!parent) return out;
    const auto windows = windows_now();
    const auto add_children = [&](auto& self, std::uint64_t of, std::size_t depth) -> void {
      if (depth > windows.size()) return;  // a loop of parents
      for (const auto& window : windows) {
        if (!window.is_object() || parent_of(window.as_object()) != of) continue;
        out.push_back({handle_of(window)});
        self(self, handle_of(window), depth + 1);
      }
    };
    add_children(add_children, parent.value, 0);
    return out;
  }

  core::Result<WindowInfo> info(WindowHandle window) override {
    const auto state = m_world->state();
    const auto* windows = json_array(*state, "windows");
    const auto* found = windows != nullptr ? find_window(*windows, window) : nullptr;
    if (found == nullptr) return no_window();
    return info_from_json(*found);
  }

  bool is_visible(WindowHandle window) override {
    const auto state = m_world->state();
    const auto* windows = json_array(*state, "windows");
    if (windows == nullptr) return false;
    for (const json::object* current = find_window(*windows, window); current != nullptr;) {
      if (!json_bool(*current, "visible")) return false;
      const std::uint64_t parent = parent_of(*current);
      if (parent == 0) return true;
      current = find_window(*windows, {parent});
    }
    return false;
  }

  std::optional<WindowHandle> window_from_point(Point point) override {
    const auto state = m_world->state();
    const auto* windows = json_array(*state, "windows");
    if (windows == nullptr) return std::nullopt;
    std::optional<WindowHandle> hit;
    for (const auto& window : *windows) {
      if (parent_of(window.as_object()) == 0 && takes_input_at(window.as_object(), point)) {
        hit = WindowHandle{handle_of(window)};
        break;
      }
    }
    // Descend into the children under the point, the first in order at each level.
    for (bool deeper = hit.has_value(); deeper;) {
      deeper = false;
      for (const auto& window : *windows) {
        if (parent_of(window.as_object()) == hit->value && takes_input_at(window.as_object(), point)) {
          hit = WindowHandle{handle_of(window)};
          deeper = true;
          break;
        }
      }
    }
    return hit;
  }

  WindowHandle root_of(WindowHandle window) override {
    const auto state = m_world->state();
    const auto* windows = json_array(*state, "windows");
    if (windows == nullptr) return window;
    WindowHandle current = window;
    while (const auto* found = find_window(*windows, current)) {
      if (parent_of(*found) == 0) return current;
      current = {parent_of(*found)};
    }
    return current;
  }

  core::Result<WindowHandle> create_window(const NewWindow& request) override {
    if (auto failure = m_world->injected_failure("windows.create_window")) return *failure;
    WindowHandle created;
    const auto own_pid = static_cast<std::int64_t>(::getpid());
    auto stored = m_world->update([&](json::object& state) -> core::Result<void> {
      auto& windows = json_array_slot(state, "windows");
      // Windows of programs that ended without destroying them go with their process.
      for (auto it = windows.begin(); it != windows.end();) {
        const auto& window = it->as_object();
        if (json_bool(window, "made_here") && !process_alive(json_int(window, "pid"))) {
          it = windows.erase(it);
        } else {
          ++it;
        }
      }
      const std::int64_t next = json_int(state, "next_handle", 0x20000);
      state["next_handle"] = next + 0x10;
      created = {static_cast<std::uint64_t>(next)};
      json::object window{{"handle", next},
                          {"parent", 0},
                          {"owner", 0},
                          {"class", request.class_name},
                          {"title", request.title},
                          {"pid", own_pid},
                          {"rect", rect_to_json(request.rect)},
                          {"visible", request.visible},
                          {"style", request.style},
                          {"ex_style", request.ex_style},
                          {"region", nullptr},
                          {"props", json::object{}},
                          {"hung", false},
                          {"made_here", true}};
      const bool topmost = (request.ex_style & window_ex_style::topmost) != 0;
      const std::size_t at = topmost ? 0 : top_of_normal_band(windows);
      windows.insert(windows.begin() + static_cast<std::ptrdiff_t>(at), std::move(window));
      return core::ok();
    });
    if (!stored) return stored.error();
    return created;
  }

  core::Result<void> destroy_window(WindowHandle window) override {
    if (auto failure = m_world->injected_failure("windows.destroy_window")) return *failure;
    return m_world->update([&](json::object& state) -> core::Result<void> {
      auto& windows = json_array_slot(state, "windows");
      if (index_of(windows, window) == windows.size()) return no_window();
      std::vector<std::uint64_t> doomed{window.value};
      for (std::size_t i = 0; i < doomed.size(); ++i) {
        for (const auto& other : windows) {
          if (parent_of(other.as_object()) == doomed[i]) doomed.push_back(handle_of(other));
        }
      }
      for (auto it = windows.begin(); it != windows.end();) {
        if (std::find(doomed.begin(), doomed.end(), handle_of(*it)) != doomed.end()) {
          it = windows.erase(it);
        } else {
          ++it;
        }
      }
      if (std::find(doomed.begin(), doomed.end(), static_cast<std::uint64_t>(json_int(state, "foreground"))) !=
          doomed.end()) {
        state["foreground"] = 0;
      }
      return core::ok();
    });
  }

  core::Result<void> set_rect(WindowHandle window, Rect rect) override {
    return change("windows.set_rect", window, [&](json::object& w) { w["rect"] = rect_to_json(rect); });
  }
  core::Result<void> set_title(WindowHandle window, std::string_view title) override {
    return change("windows.set_title", window, [&](json::object& w) { w["title"] = title; });
  }
  core::Result<void> show(WindowHandle window, Visibility visibility) override {
    if (auto failure = m_world->injected_failure("windows.show")) return *failure;
    return m_world->update([&](json::object& state) -> core::Result<void> {
      auto& windows = json_array_slot(state, "windows");
      const std::size_t at = index_of(windows, window);
      if (at == windows.size()) return no_window();
      const bool shown = visibility == Visibility::shown;
      windows[at].as_object()["visible"] = shown;
      if (shown && json_bool(state, "show_takes_foreground")) state["foreground"] = window.value;
      return core::ok();
    });
  }
  core::Result<void> set_owner(WindowHandle window, WindowHandle owner) override {
    return change("windows.set_owner", window, [&](json::object& w) { w["owner"] = owner.value; });
  }
  core::Result<void> set_style(WindowHandle window, std::uint32_t style) override {
    return change("windows.set_style", window, [&](json::object& w) { w["style"] = style; });
  }
  core::Result<void> set_ex_style(WindowHandle window, std::uint32_t ex_style) override {
    // The top-most bit belongs to the z-order and is not changed through the style.
    return change("windows.set_ex_style", window, [&](json::object& w) {
      const auto topmost = static_cast<std::uint32_t>(json_int(w, "ex_style")) & window_ex_style::topmost;
      w["ex_style"] = (ex_style & ~window_ex_style::topmost) | topmost;
    });
  }
  core::Result<void> set_region(WindowHandle window, std::optional<Region> region) override {
    return change("windows.set_region", window, [&](json::object& w) { w["region"] = region_to_json(region); });
  }
  core::Result<void> set_property(WindowHandle window, std::string_view name, std::int64_t value) override {
    return change("windows.set_property", window, [&](json::object& w) { json_object_slot(w, "props")[name] = value; });
  }
  core::Result<void> pin_topmost(WindowHandle window, bool pinned) override {
    return change("windows.pin_topmost", window, [&](json::object& w) { w["pinned"] = pinned; });
  }

  std::optional<std::int64_t> property(WindowHandle window, std::string_view name) override {
    const auto state = m_world->state();
    const auto* windows = json_array(*state, "windows");
    const auto* found = windows != nullptr ? find_window(*windows, window) : nullptr;
    const auto* props = found != nullptr ? json_object(*found, "props") : nullptr;
    if (props == nullptr || !props->contains(name)) return std::nullopt;
    return json_int(*props, name);
  }

  core::Result<void> set_z_order(WindowHandle window, ZPlace place) override {
    if (auto failure = m_world->injected_failure("windows.set_z_order")) return *failure;
    return m_world->update([&](json::object& state) -> core::Result<void> {
      auto& windows = json_array_slot(state, "windows");
      const std::size_t at = index_of(windows, window);
      if (at == windows.size()) return no_window();
      json::value moved = windows[at];
      windows.erase(windows.begin() + static_cast<std::ptrdiff_t>(at));
      auto& record = moved.as_object();
      // A pinned window is held in the top-most band whoever moves it.
      if (json_bool(record, "pinned") && (place == ZPlace::bottom || place == ZPlace::not_topmost)) {
        place = ZPlace::topmost;
      }
      auto ex_style = static_cast<std::uint32_t>(json_int(record, "ex_style"));
      if (place == ZPlace::topmost) ex_style |= window_ex_style::topmost;
      if (place == ZPlace::bottom || place == ZPlace::not_topmost) ex_style &= ~window_ex_style::topmost;
      record["ex_style"] = ex_style;
      std::size_t to = top_of_normal_band(windows);
      if (place == ZPlace::topmost || (place == ZPlace::top && is_topmost(record))) to = 0;
      if (place == ZPlace::bottom) to = windows.size();
      windows.insert(windows.begin() + static_cast<std::ptrdiff_t>(to), std::move(moved));
      return core::ok();
    });
  }

  core::Result<Point> cursor_position() override {
    if (auto failure = m_world->injected_failure("windows.cursor_position")) return *failure;
    const auto [x, y] = m_world->entries()->pointer.position;
    return Point{x, y};
  }

  bool is_button_down(MouseButton button) override {
    static constexpr std::string_view names[] = {"left", "right", "middle", "x1", "x2"};
    const std::string_view wanted = names[static_cast<std::size_t>(button)];
    const auto entries = m_world->entries();
    const auto& buttons = entries->pointer.buttons;
    return std::find(buttons.begin(), buttons.end(), wanted) != buttons.end();
  }

  std::optional<WindowHandle> foreground() override {
    const auto handle = static_cast<std::uint64_t>(json_int(*m_world->state(), "foreground"));
    if (handle == 0) return std::nullopt;
    return WindowHandle{handle};
  }

  // A window's thread is its "thread" key, else its process id (one GUI thread per process).
  std::uint32_t window_thread(WindowHandle window) override {
    const auto state = m_world->state();
    const auto* windows = json_array(*state, "windows");
    const auto* found = windows != nullptr ? find_window(*windows, window) : nullptr;
    if (found == nullptr) return 0;
    return static_cast<std::uint32_t>(json_int(*found, "thread", json_int(*found, "pid")));
  }

  // A thread the world does not list is not a GUI thread.
  core::Result<GuiThreadInfo> gui_thread_info(std::uint32_t thread) override {
    const auto entries = m_world->entries();
    const std::string id = std::to_string(thread);
    for (const auto& [key, entry] : entries->threads) {
      if (key == id) return GuiThreadInfo{entry.menu_mode, {entry.focus}};
    }
    return core::Error{error_code::invalid_parameter, "not a GUI thread"};
  }

  core::Result<void> set_foreground(WindowHandle window) override {
    if (auto failure = m_world->injected_failure("windows.set_foreground")) return *failure;
    const std::uint32_t caller = current_thread();
    return m_world->update([&](json::object& state) -> core::Result<void> {
      auto& windows = json_array_slot(state, "windows");
      if (find_window(windows, window) == nullptr) return no_window();
      const WindowHandle now{static_cast<std::uint64_t>(json_int(state, "foreground"))};
      if (now != window && !may_take_foreground(state, now, caller)) {
        return make_error(error_code::access_denied, "Access is denied.");
      }
      state["foreground"] = window.value;
      return core::ok();
    });
  }

  core::Result<bool> is_cloaked(WindowHandle window) override {
    const auto state = m_world->state();
    const auto* windows = json_array(*state, "windows");
    const auto* found = windows != nullptr ? find_window(*windows, window) : nullptr;
    if (found == nullptr) return no_window();
    const auto* cloaked = found->if_contains("cloaked");
    if (cloaked != nullptr && cloaked->is_string()) {
      return make_error(error_code::invalid_parameter, "The parameter is incorrect.");
    }
    return cloaked != nullptr && cloaked->is_bool() && cloaked->as_bool();
  }

  std::optional<WindowHandle> last_active_popup(WindowHandle window) override {
    const auto state = m_world->state();
    const auto* windows = json_array(*state, "windows");
    const auto* found = windows != nullptr ? find_window(*windows, window) : nullptr;
    if (found == nullptr) return std::nullopt;
    const WindowHandle popup{static_cast<std::uint64_t>(json_int(*found, "last_active_popup"))};
    if (popup && find_window(*windows, popup) != nullptr) return popup;
    return window;
  }

  WindowHandle root_owner(WindowHandle window) override {
    const auto state = m_world->state();
    const auto* windows = json_array(*state, "windows");
    if (windows == nullptr) return window;
    WindowHandle current = window;
    // A chain longer than the table has a loop; it stops where it began to repeat.
    for (std::size_t steps = 0; steps <= windows->size(); ++steps) {
      const auto* found = find_window(*windows, current);
      if (found == nullptr) break;
      const std::uint64_t next =
          parent_of(*found) != 0 ? parent_of(*found) : static_cast<std::uint64_t>(json_int(*found, "owner"));
      if (next == 0) break;
      current = {next};
    }
    return current;
  }

  std::optional<WindowHandle> shell_window() override { return find_top_level("Progman"); }

  core::Result<void> restore(WindowHandle window) override {
    return change("windows.show", window, [&](json::object& w) {
      w["style"] = static_cast<std::uint32_t>(json_int(w, "style")) & ~window_style::minimize;
      w["visible"] = true;
    });
  }

  core::Result<void> bring_to_top(WindowHandle window) override { return set_z_order(window, ZPlace::top); }

  std::uint32_t current_thread() override { return static_cast<std::uint32_t>(::syscall(SYS_gettid)); }

  core::Result<void> attach_input(std::uint32_t from, std::uint32_t to, bool attach) override {
    if (from == to) return make_error(error_code::invalid_parameter, "The parameter is incorrect.");
    return m_world->update([&](json::object& state) -> core::Result<void> {
      auto& pairs = json_array_slot(state, "input_attachments");
      const auto same = [&](const json::value& pair) {
        return pair.is_object() && json_int(pair.as_object(), "from") == from && json_int(pair.as_object(), "to") == to;
      };
      const auto known = std::find_if(pairs.begin(), pairs.end(), same);
      if (attach && known == pairs.end()) pairs.push_back(json::object{{"from", from}, {"to", to}});
      if (!attach) {
        if (known == pairs.end()) return make_error(error_code::invalid_parameter, "The parameter is incorrect.");
        pairs.erase(known);
      }
      return core::ok();
    });
  }

  core::Result<void> send_command(WindowHandle window, std::uint32_t command, std::chrono::milliseconds) override {
    // The world answers at once; a "hung" window stands for one that lets the time-out expire.
    bool hung = false;
    auto sent = m_world->update([&](json::object& state) -> core::Result<void> {
      auto& windows = json_array_slot(state, "windows");
      const std::size_t at = index_of(windows, window);
      if (at == windows.size()) return no_window();
      json_array_slot(state, "sent_commands").push_back(json::object{{"handle", window.value}, {"command", command}});
      const auto& target = windows[at].as_object();
      hung = json_bool(target, "hung");
      if (hung || command != desktop_icons_toggle_command || json_text(target, "class") != "SHELLDLL_DefView") {
        return core::ok();
      }
      for (auto& child : windows) {
        auto& record = child.as_object();
        if (parent_of(record) == window.value && json_text(record, "class") == "SysListView32") {
          record["visible"] = !json_bool(record, "visible");
        }
      }
      return core::ok();
    });
    if (!sent) return sent;
    if (hung) return make_error(error_code::timeout, "This operation returned because the timeout period expired.");
    return core::ok();
  }

  // --- taskbar guard ---
  core::Result<std::optional<RegionWords>> region_data(WindowHandle window) override {
    auto found = info(window);
    if (!found) return found.error();
    if (!found->region) return std::optional<RegionWords>{};
    return std::optional<RegionWords>{encode_region_data(*found->region)};
  }
  core::Result<void> set_region_data(WindowHandle window, const std::optional<RegionWords>& words) override {
    if (!words) return set_region(window, std::nullopt);
    auto region = decode_region_data(*words);
    if (!region) return region.error();
    return set_region(window, std::move(*region));
  }
  // "appbar_state": the taskbar's state bits; the shell reports always-on-top unless told otherwise.
  std::uint32_t appbar_state() override { return m_world->entries()->appbar_state; }
  core::Result<void> set_appbar_state(std::uint32_t state) override {
    if (auto failure = m_world->injected_failure("windows.set_appbar_state")) return *failure;
    return m_world->update([&](json::object& world) -> core::Result<void> {
      world["appbar_state"] = state;
      return core::ok();
    });
  }
  core::Result<void> set_cursor_position(Point point) override {
    if (auto failure = m_world->injected_failure("windows.set_cursor_position")) return *failure;
    return m_world->update([&](json::object& world) -> core::Result<void> {
      json_object_slot(world, "pointer")["position"] = json::array{point.x, point.y};
      return core::ok();
    });
  }

  core::Result<void> post_command(WindowHandle window, std::uint32_t command) override {
    if (auto failure = m_world->injected_failure("windows.post_command")) return *failure;
    return m_world->update([&](json::object& state) -> core::Result<void> {
      if (index_of(json_array_slot(state, "windows"), window) == json_array_slot(state, "windows").size()) {
        return no_window();
      }
      json_array_slot(state, "posted_commands").push_back(json::object{{"handle", window.value}, {"command", command}});
      return core::ok();
    });
  }

 private:
  json::array windows_now() {
    const auto state = m_world->state();
    const auto* windows = json_array(*state, "windows");
    return windows != nullptr ? *windows : json::array{};
  }

  std::optional<WindowHandle> find_with_parent(WindowHandle parent, std::string_view class_name) {
    const auto state = m_world->state();
    const auto* windows = json_array(*state, "windows");
    if (windows == nullptr) return std::nullopt;
    for (const auto& window : *windows) {
      const auto& record = window.as_object();
      if (parent_of(record) == parent.value && json_text(record, "class") == class_name) {
        return WindowHandle{handle_of(window)};
      }
    }
    return std::nullopt;
  }

  // Whether the world's policy lets `caller` move the foreground away from `now`.
  static bool may_take_foreground(const json::object& state, WindowHandle now, std::uint32_t caller) {
    const std::string policy = json_text(state, "foreground_policy");
    if (policy == "refuse") return false;
    if (policy != "attached" || !now) return true;
    const auto* windows = json_array(state, "windows");
    const auto* front = windows != nullptr ? find_window(*windows, now) : nullptr;
    if (front == nullptr || json_int(*front, "pid") == ::getpid()) return true;
    const auto front_thread = json_int(*front, "thread", json_int(*front, "pid"));
    const auto* pairs = json_array(state, "input_attachments");
    if (pairs == nullptr) return false;
    return std::any_of(pairs->begin(), pairs->end(), [&](const json::value& pair) {
      if (!pair.is_object()) return false;
      const auto from = json_int(pair.as_object(), "from");
      const auto to = json_int(pair.as_object(), "to");
      return (from == caller && to == front_thread) || (to == caller && from == front_thread);
    });
  }

  template <typename Edit>
  core::Result<void> change(std::string_view operation, WindowHandle window, Edit edit) {
    if (auto failure = m_world->injected_failure(operation)) return *failure;
    return m_world->update([&](json::object& state) -> core::Result<void> {
      auto& windows = json_array_slot(state, "windows");
      const std::size_t at = index_of(windows, window);
      if (at == windows.size()) return no_window();
      edit(windows[at].as_object());
      return core::ok();
    });
  }

  std::shared_ptr<World> m_world;
};

}  // namespace

std::unique_ptr<Windows> make_sim_windows(std::shared_ptr<World> world) {
  return std::make_unique<SimWindows>(std::move(world));
}

}  // namespace orivane::platform::sim
