/*
 * Plays the window system out of the simulated world: windows, foreground, pointer and attached
 * thread input live in the world's state, and queries answer from its typed entries. Changes run
 * inside the world's update, where edit_windows serves work on the whole table and edit_window a
 * change to one record. The order of the window table is the z-order, front first, and a window
 * made top-most is put at the very front. Many of the changing calls first ask the world for an
 * injected failure under an operation name and return it before touching the state.
 */
#include <signal.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "core/json/find_keyed.hpp"
#include "core/stop.hpp"
#include "platform/region_data.hpp"
#include "platform/sim/entries/foreground_entry.hpp"
#include "platform/sim/entries/window_entry.hpp"
#include "platform/sim/host_error.hpp"
#include "platform/sim/services.hpp"
#include "platform/sim/world_changes.hpp"
#include "platform/types.hpp"

namespace orivane::platform::sim {
namespace {

namespace json = boost::json;

// The entries of the window table and the world's other keys are described in entries/window_entry.hpp and
// entries/foreground_entry.hpp.

using WindowList = std::vector<WindowEntry>;

// The pointer leads into `windows`, so it holds only while that list lives and is not changed;
// null means no window has the handle.
const WindowEntry* find_window(const WindowList& windows, WindowHandle handle) {
  return sim::find_window(windows, handle.value);
}

// An absent handle gives the table's size, one past the last index, so callers compare with the
// size before they use the result.
std::size_t index_of(const WindowList& windows, WindowHandle handle) {
  for (std::size_t i = 0; i < windows.size(); ++i) {
    if (windows[i].handle == handle.value) return i;
  }
  return windows.size();
}

core::Error no_window() { return make_error(error_code::invalid_window_handle, "Invalid window handle."); }

WindowInfo info_of(const WindowEntry& window) {
  return {.handle = {window.handle},
          .parent = {window.parent},
          .owner = {window.owner},
          .class_name = window.class_name,
          .title = window.title,
          .process_id = static_cast<std::uint32_t>(window.pid),
          .rect = window.rect,
          .visible = window.visible,
          .style = window.style,
          .ex_style = window.ex_style,
          .region = window.region};
}

// Whether the window takes input at the screen point (its rectangle and region).
bool takes_input_at(const WindowEntry& window, Point point) {
  // Only both bits together let a click pass through; a window that is just layered or just
  // transparent still takes input.
  const auto click_through = window_ex_style::layered | window_ex_style::transparent;
  if (!window.visible || (window.ex_style & click_through) == click_through) return false;
  if (!window.rect.contains(point)) return false;
  if (!window.region) return true;
  // A region is measured from the window's own top left corner: with the rectangle at (100, 50),
  // the screen point (110, 65) is tested as (10, 15).
  return region_contains(*window.region, {point.x - window.rect.left, point.y - window.rect.top});
}

// Where a window of the normal band goes when raised: above the first other top-level window outside the
// top-most band.
std::size_t top_of_normal_band(const WindowList& windows) {
  // Child windows share the table but do not count here. For a top-most window, its child and then
  // a normal window, the answer is 2; with no normal top-level window it is the end of the table.
  for (std::size_t i = 0; i < windows.size(); ++i) {
    if (windows[i].parent == 0 && !windows[i].topmost()) return i;
  }
  return windows.size();
}

// Signal 0 delivers nothing and only checks that the process exists. A failure other than ESRCH,
// such as lacking permission, still means it is there. Zero and negative values are kept out
// because kill would take them as process groups.
bool process_alive(std::int64_t pid) { return pid > 0 && (::kill(static_cast<pid_t>(pid), 0) == 0 || errno != ESRCH); }

// The window table of a state being changed: its typed entries to decide with, and the JSON array beside them,
// entry for entry, to change. A change writes only the keys it changes, so the rest keeps its bytes.
struct WindowTable {
  // Index i must mean the same window here and in `records`, so windows are moved, added and
  // removed through the methods below, which change both lists together.
  WindowList entries;
  json::array& records;

  // One window taken out of the table, to be put back elsewhere.
  struct Taken {
    WindowEntry entry;
    json::value record;
  };

  json::object& record(std::size_t at) { return records[at].as_object(); }
  // Windows behind `at` move down by one, so an index worked out before the call may be off by one
  // afterwards.
  Taken take(std::size_t at) {
    Taken out{std::move(entries[at]), std::move(records[at])};
    erase(at);
    return out;
  }
  void put(std::size_t at, Taken window) {
    records.insert(records.begin() + static_cast<std::ptrdiff_t>(at), std::move(window.record));
    entries.insert(entries.begin() + static_cast<std::ptrdiff_t>(at), std::move(window.entry));
  }
  void insert(std::size_t at, WindowEntry entry) {
    // The record is written from the entry first, because the next line moves the entry away.
    json::value record = core::json::write_value(entry);
    put(at, {std::move(entry), std::move(record)});
  }
  void erase(std::size_t at) {
    records.erase(records.begin() + static_cast<std::ptrdiff_t>(at));
    entries.erase(entries.begin() + static_cast<std::ptrdiff_t>(at));
  }
  template <typename Doomed>
  void erase_if(Doomed doomed) {
    // Walking from the back keeps the indexes still to be visited valid: erasing entry 4 shifts
    // only those after it, which have already been tested.
    for (std::size_t at = entries.size(); at-- > 0;) {
      if (doomed(entries[at])) erase(at);
    }
  }
};

// The entries are a parsed copy and only the records belong to the state, so an edit that is to
// last must reach the records. If the table cannot be read, `edit` does not run.
template <typename Edit>
core::Result<void> edit_windows(json::object& state, Edit edit) {
  auto entries = read_world_entry<WindowList>(state, "windows");
  if (!entries) return entries.error();
  WindowTable table{std::move(*entries), json_array_slot(state, "windows")};
  return edit(table);
}

// One window of a state being changed, read alone: a change of one window does not read the whole table, which
// the world checks once after the change anyway. `edit` gets its typed entry and its record; no window with the
// handle is an error.
template <typename Edit>
core::Result<void> edit_window(json::object& state, WindowHandle window, Edit edit) {
  auto& records = json_array_slot(state, "windows");
  for (std::size_t at = 0; at < records.size(); ++at) {
    auto* record = records[at].if_object();
    const auto* handle = record != nullptr ? record->if_contains("handle") : nullptr;
    // Boost.JSON parses a number that fits as signed, while a value stored from a std::uint64_t
    // stays unsigned, so the same handle can appear as either kind. The test for a negative number
    // keeps -1 from matching the largest unsigned handle.
    const bool same = handle != nullptr && ((handle->is_uint64() && handle->as_uint64() == window.value) ||
                                            (handle->is_int64() && handle->as_int64() >= 0 &&
                                             static_cast<std::uint64_t>(handle->as_int64()) == window.value));
    if (!same) continue;
    // The index goes into the path given to the reader, as in windows[3], so that an error can
    // point at the record.
    auto entry = core::json::read_value_at<WindowEntry>(records[at], "windows[" + std::to_string(at) + "]");
    if (!entry) return world_entry_error(entry.error());
    return edit(*entry, *record);
  }
  return no_window();
}

// A top-level scalar of a state being changed; a missing key gives `fallback`.
template <typename Value>
core::Result<Value> read_scalar(const json::object& state, std::string_view key, Value fallback = {}) {
  // The fallback stands in for a missing key only; a value that is present but cannot be read
  // comes back as an error.
  if (!state.contains(key)) return fallback;
  return read_world_entry<Value>(state, key);
}

// A query takes the world's entries once and answers from them, so a walk along parents or owners
// sees one state from start to end, even if the world changes meanwhile.
class SimWindows final : public Windows {
 public:
  explicit SimWindows(std::shared_ptr<World> world) : m_world(std::move(world)) {}

  std::shared_ptr<const void> hold_one_state() override { return m_world->hold_state(); }
  std::shared_ptr<const void> batch_changes() override { return m_world->batch_changes(); }

  // The window table lives in world.json: every replacement of the file may have changed it.
  std::unique_ptr<WindowChanges> watch_changes() override {
    class WorldWindowChanges final : public WindowChanges {
     public:
      explicit WorldWindowChanges(const std::filesystem::path& root) : m_changes(root) {}
      bool wait(core::StopToken stop) override { return m_changes.wait(stop); }

     private:
      WorldChanges m_changes;
    };
    return std::make_unique<WorldWindowChanges>(m_world->root());
  }

  std::vector<WindowHandle> top_level_windows() override {
    std::vector<WindowHandle> out;
    const auto entries = m_world->entries();  // held: a change of the world may replace what the loop walks
    for (const auto& window : entries->windows) {
      // A parent of 0 marks a top-level window. The result keeps the table's order, so the front
      // window comes first.
      if (window.parent == 0) out.push_back({window.handle});
    }
    return out;
  }

  std::optional<WindowHandle> find_top_level(std::string_view class_name) override {
    return find_with_parent(WindowHandle{}, class_name);
  }

  std::optional<WindowHandle> find_child(WindowHandle parent, std::string_view class_name) override {
    // A null handle has the value 0, which as a parent would match the top-level windows, so it is
    // turned away first.
    if (!parent) return std::nullopt;
    return find_with_parent(parent, class_name);
  }

  std::vector<WindowHandle> child_windows(WindowHandle parent) override {
    std::vector<WindowHandle> out;
    if (!parent) return out;
    const auto entries = m_world->entries();
    const auto& windows = entries->windows;
    // The lambda gets itself as an argument in order to recurse. The walk is depth first, each
    // child followed by its own descendants: for children A and B, where A has a child C, the
    // result is A, C, B.
    const auto add_children = [&](auto& self, std::uint64_t of, std::size_t depth) -> void {
      if (depth > windows.size()) return;  // a loop of parents
      for (const auto& window : windows) {
        if (window.parent != of) continue;
        out.push_back({window.handle});
        self(self, window.handle, depth + 1);
      }
    };
    add_children(add_children, parent.value, 0);
    return out;
  }

  core::Result<WindowInfo> info(WindowHandle window) override {
    const auto entries = m_world->entries();
    const auto* found = find_window(entries->windows, window);
    if (found == nullptr) return no_window();
    return info_of(*found);
  }

  bool is_visible(WindowHandle window) override {
    const auto entries = m_world->entries();
    // A window counts as visible only if it and each of its ancestors are. A visible child of a
    // hidden parent gives false, and so does a chain that reaches a handle the table does not
    // have.
    for (const auto* current = find_window(entries->windows, window); current != nullptr;) {
      if (!current->visible) return false;
      if (current->parent == 0) return true;
      current = find_window(entries->windows, WindowHandle{current->parent});
    }
    return false;
  }

  std::optional<WindowHandle> window_from_point(Point point) override {
    const auto entries = m_world->entries();
    const auto& windows = entries->windows;
    std::optional<WindowHandle> hit;
    for (const auto& window : windows) {
      if (window.parent == 0 && takes_input_at(window, point)) {
        // The table runs front to back, so the first window that takes the point covers those
        // behind it and the search can stop.
        hit = WindowHandle{window.handle};
        break;
      }
    }
    // Descend into the children under the point, the first in order at each level.
    for (bool deeper = hit.has_value(); deeper;) {
      // The descent stays inside the window already hit. When none of its children takes the
      // point, the hit stands, even if a window further back has a child there.
      deeper = false;
      for (const auto& window : windows) {
        if (window.parent == hit->value && takes_input_at(window, point)) {
          hit = WindowHandle{window.handle};
          deeper = true;
          break;
        }
      }
    }
    return hit;
  }

  // A handle the table does not have comes back unchanged, and a chain that breaks off returns the
  // missing parent's handle, so the result need not name a listed window.
  WindowHandle root_of(WindowHandle window) override {
    const auto entries = m_world->entries();
    WindowHandle current = window;
    while (const auto* found = find_window(entries->windows, current)) {
      if (found->parent == 0) return current;
      current = {found->parent};
    }
    return current;
  }

  core::Result<WindowHandle> create_window(const NewWindow& request) override {
    if (auto failure = m_world->injected_failure("windows.create_window")) return *failure;
    WindowHandle created;
    auto stored = m_world->update([&](json::object& state) -> core::Result<void> {
      // In a state without the key the first window gets 0x20000 and the second 0x20010. The
      // counter is not lowered when windows go, so it does not hand out a destroyed window's
      // handle again.
      const auto next = read_scalar<std::uint64_t>(state, "next_handle", 0x20000);
      if (!next) return next.error();
      return edit_windows(state, [&](WindowTable& table) -> core::Result<void> {
        // Windows of programs that ended without destroying them go with their process.
        table.erase_if([](const WindowEntry& window) { return window.made_here && !process_alive(window.pid); });
        state["next_handle"] = *next + 0x10;
        created = {*next};
        // The process id together with made_here ties the record to this process: once it has
        // ended, a later create_window drops the window. Windows listed without that flag stay,
        // whether or not their process exists.
        WindowEntry window{.handle = *next,
                           .class_name = request.class_name,
                           .title = request.title,
                           .pid = static_cast<std::int64_t>(::getpid()),
                           .rect = request.rect,
                           .visible = request.visible,
                           .style = request.style,
                           .ex_style = request.ex_style,
                           .made_here = true};
        // The place is worked out after the sweep above, since removing windows shifts the
        // indexes. A top-most window goes to the very front, any other just above the first normal
        // top-level window.
        table.insert(window.topmost() ? 0 : top_of_normal_band(table.entries), std::move(window));
        return core::ok();
      });
    });
    if (!stored) return stored.error();
    return created;
  }

  core::Result<void> destroy_window(WindowHandle window) override {
    if (auto failure = m_world->injected_failure("windows.destroy_window")) return *failure;
    return m_world->update([&](json::object& state) -> core::Result<void> {
      const auto foreground = read_scalar<std::uint64_t>(state, "foreground");
      if (!foreground) return foreground.error();
      return edit_windows(state, [&](WindowTable& table) -> core::Result<void> {
        if (index_of(table.entries, window) == table.entries.size()) return no_window();
        std::vector<std::uint64_t> doomed{window.value};
        // The list grows while it is walked, which collects the whole subtree: for A with child B
        // and grandchild C it goes from A to A, B and then A, B, C. Windows that are merely owned
        // are not followed. Access is by index because push_back may move the elements.
        for (std::size_t i = 0; i < doomed.size(); ++i) {
          for (const auto& other : table.entries) {
            if (other.parent == doomed[i]) doomed.push_back(other.handle);
          }
        }
        const auto is_doomed = [&](std::uint64_t handle) {
          return std::find(doomed.begin(), doomed.end(), handle) != doomed.end();
        };
        table.erase_if([&](const WindowEntry& entry) { return is_doomed(entry.handle); });
        // The foreground may be a descendant rather than the window named in the call, so it is
        // checked against the whole list; 0 stands for no foreground window.
        if (is_doomed(*foreground)) state["foreground"] = 0;
        return core::ok();
      });
    });
  }

  core::Result<void> set_rect(WindowHandle window, Rect rect) override {
    return change("windows.set_rect", window,
                  [&](const WindowEntry&, json::object& w) { w["rect"] = core::json::write_value(rect); });
  }
  core::Result<void> set_title(WindowHandle window, std::string_view title) override {
    return change("windows.set_title", window, [&](const WindowEntry&, json::object& w) { w["title"] = title; });
  }
  core::Result<void> show(WindowHandle window, Visibility visibility) override {
    if (auto failure = m_world->injected_failure("windows.show")) return *failure;
    return m_world->update([&](json::object& state) -> core::Result<void> {
      // Without this key the fallback is false, and showing a window leaves the foreground alone.
      const auto takes_foreground = read_scalar<bool>(state, "show_takes_foreground");
      if (!takes_foreground) return takes_foreground.error();
      return edit_window(state, window, [&](const WindowEntry&, json::object& record) -> core::Result<void> {
        const bool shown = visibility == Visibility::shown;
        record["visible"] = shown;
        // Only showing can move the foreground; hiding the foreground window does not clear it.
        // The foreground policy that set_foreground obeys is not consulted here.
        if (shown && *takes_foreground) state["foreground"] = window.value;
        return core::ok();
      });
    });
  }
  core::Result<void> set_owner(WindowHandle window, WindowHandle owner) override {
    return change("windows.set_owner", window, [&](const WindowEntry&, json::object& w) { w["owner"] = owner.value; });
  }
  core::Result<void> set_style(WindowHandle window, std::uint32_t style) override {
    return change("windows.set_style", window, [&](const WindowEntry&, json::object& w) { w["style"] = style; });
  }
  core::Result<void> set_ex_style(WindowHandle window, std::uint32_t ex_style) override {
    // The top-most bit belongs to the z-order and is not changed through the style.
    return change("windows.set_ex_style", window, [&](const WindowEntry& entry, json::object& w) {
      // The requested top-most bit is masked out and the current one put back. Asking for the bit
      // on a normal window has no effect, and leaving it out for a top-most window does not lower
      // it.
      w["ex_style"] = (ex_style & ~window_ex_style::topmost) | (entry.ex_style & window_ex_style::topmost);
    });
  }
  core::Result<void> set_region(WindowHandle window, std::optional<Region> region) override {
    return change("windows.set_region", window,
                  [&](const WindowEntry&, json::object& w) { w["region"] = core::json::write_value(region); });
  }
  core::Result<void> set_property(WindowHandle window, std::string_view name, std::int64_t value) override {
    // Only the named property is written, so the window's other properties keep their values.
    return change("windows.set_property", window,
                  [&](const WindowEntry&, json::object& w) { json_object_slot(w, "props")[name] = value; });
  }
  core::Result<void> pin_topmost(WindowHandle window, bool pinned) override {
    // The flag alone neither moves the window nor sets its top-most bit; set_z_order reads it when
    // the window is next moved.
    return change("windows.pin_topmost", window, [&](const WindowEntry&, json::object& w) { w["pinned"] = pinned; });
  }

  // An unknown window and a property that was not set give the same empty result.
  std::optional<std::int64_t> property(WindowHandle window, std::string_view name) override {
    const auto entries = m_world->entries();
    const auto* found = find_window(entries->windows, window);
    if (found == nullptr) return std::nullopt;
    const auto* value = core::json::find_keyed(found->props, name);
    return value != nullptr ? std::optional(*value) : std::nullopt;
  }

  core::Result<void> set_z_order(WindowHandle window, ZPlace place) override {
    if (auto failure = m_world->injected_failure("windows.set_z_order")) return *failure;
    return m_world->update([&](json::object& state) -> core::Result<void> {
      return edit_windows(state, [&](WindowTable& table) -> core::Result<void> {
        const std::size_t at = index_of(table.entries, window);
        if (at == table.entries.size()) return no_window();
        // The window is taken out before its new place is sought, so it cannot be counted as its
        // own neighbour. Raising C in T, B, C, with T top-most, leaves T, B; the normal band then
        // starts at 1 and the result is T, C, B.
        auto moved = table.take(at);
        auto& entry = moved.entry;
        // A pinned window is held in the top-most band whoever moves it.
        if (entry.pinned && (place == ZPlace::bottom || place == ZPlace::not_topmost)) place = ZPlace::topmost;
        // ZPlace::top matches neither of these tests: it keeps the bit as it is and raises the
        // window within its own band.
        if (place == ZPlace::topmost) entry.ex_style |= window_ex_style::topmost;
        if (place == ZPlace::bottom || place == ZPlace::not_topmost) entry.ex_style &= ~window_ex_style::topmost;
        moved.record.as_object()["ex_style"] = entry.ex_style;
        // This is the place for a normal window that is raised or has just left the top-most band;
        // the two tests below replace it with the very front or the very back.
        std::size_t to = top_of_normal_band(table.entries);
        if (place == ZPlace::topmost || (place == ZPlace::top && entry.topmost())) to = 0;
        if (place == ZPlace::bottom) to = table.entries.size();
        table.put(to, std::move(moved));
        return core::ok();
      });
    });
  }

  core::Result<Point> cursor_position() override {
    if (auto failure = m_world->injected_failure("windows.cursor_position")) return *failure;
    const auto [x, y] = m_world->entries()->pointer.position;
    return Point{x, y};
  }

  bool is_button_down(MouseButton button) override {
    // The enumerator's number is the index, so these names must stay in the order of MouseButton
    // and cover each of its values.
    static constexpr std::string_view names[] = {"left", "right", "middle", "x1", "x2"};
    const std::string_view wanted = names[static_cast<std::size_t>(button)];
    const auto entries = m_world->entries();
    const auto& buttons = entries->pointer.buttons;
    return std::find(buttons.begin(), buttons.end(), wanted) != buttons.end();
  }

  std::optional<WindowHandle> foreground() override {
    const std::uint64_t handle = m_world->entries()->foreground;
    // The world writes "no foreground window" as 0, which becomes an empty result here.
    if (handle == 0) return std::nullopt;
    return WindowHandle{handle};
  }

  std::uint32_t window_thread(WindowHandle window) override {
    const auto entries = m_world->entries();
    const auto* found = find_window(entries->windows, window);
    // An unknown window gives thread 0 instead of an error, so callers have to test for it.
    return found != nullptr ? found->gui_thread() : 0;
  }

  // A thread the world does not list is not a GUI thread.
  core::Result<GuiThreadInfo> gui_thread_info(std::uint32_t thread) override {
    const auto entries = m_world->entries();
    // Threads are keyed by their number as decimal text, since JSON object keys are strings.
    if (const auto* entry = core::json::find_keyed(entries->threads, std::to_string(thread))) {
      return GuiThreadInfo{entry->menu_mode, {entry->focus}};
    }
    return core::Error{error_code::invalid_parameter, "not a GUI thread"};
  }

  core::Result<void> set_foreground(WindowHandle window) override {
    if (auto failure = m_world->injected_failure("windows.set_foreground")) return *failure;
    // Inside the simulation the caller is the real Linux thread, whose id is compared with the
    // attached input pairs under the "attached" policy.
    const std::uint32_t caller = current_thread();
    return m_world->update([&](json::object& state) -> core::Result<void> {
      const auto windows = read_world_entry<WindowList>(state, "windows");
      if (!windows) return windows.error();
      if (find_window(*windows, window) == nullptr) return no_window();
      const auto now = read_scalar<std::uint64_t>(state, "foreground");
      if (!now) return now.error();
      // A window that is already in front passes without asking the policy, so the call succeeds
      // even where the policy refuses changes.
      if (*now != window.value) {
        auto allowed = may_take_foreground(state, *windows, {*now}, caller);
        if (!allowed) return allowed.error();
        if (!*allowed) return make_error(error_code::access_denied, "Access is denied.");
      }
      state["foreground"] = window.value;
      return core::ok();
    });
  }

  core::Result<bool> is_cloaked(WindowHandle window) override {
    const auto entries = m_world->entries();
    const auto* found = find_window(entries->windows, window);
    if (found == nullptr) return no_window();
    // Besides yes and no, the world can mark a window so that the question itself fails; this is
    // kept apart from the error for an unknown window.
    if (found->cloaked == Cloaked::fail)
      return make_error(error_code::invalid_parameter, "The parameter is incorrect.");
    return found->cloaked == Cloaked::yes;
  }

  std::optional<WindowHandle> last_active_popup(WindowHandle window) override {
    const auto entries = m_world->entries();
    const auto* found = find_window(entries->windows, window);
    if (found == nullptr) return std::nullopt;
    const WindowHandle popup{found->last_active_popup};
    // The recorded popup counts only while it is still in the table. Otherwise, for example when
    // it has been destroyed or none was recorded, the window itself is the answer.
    if (find_window(entries->windows, popup) != nullptr) return popup;
    return window;
  }

  WindowHandle root_owner(WindowHandle window) override {
    const auto entries = m_world->entries();
    const auto& windows = entries->windows;
    WindowHandle current = window;
    // A chain longer than the table has a loop; it stops where it began to repeat.
    for (std::size_t steps = 0; steps <= windows.size(); ++steps) {
      const auto* found = find_window(windows, current);
      if (found == nullptr) break;
      // The parent goes before the owner, so a child first climbs to its top-level window and then
      // follows the owners from there. A button in a dialog owned by a main window ends at the
      // main window.
      const std::uint64_t next = found->parent != 0 ? found->parent : found->owner;
      if (next == 0) break;
      current = {next};
    }
    return current;
  }

  std::optional<WindowHandle> shell_window() override { return find_top_level("Progman"); }

  core::Result<void> restore(WindowHandle window) override {
    // This shares the failure name "windows.show" with show, so a failure injected for one hits
    // both. It clears the minimize bit and leaves the foreground and the z-order as they are.
    return change("windows.show", window, [&](const WindowEntry& entry, json::object& w) {
      w["style"] = entry.style & ~window_style::minimize;
      w["visible"] = true;
    });
  }

  core::Result<void> bring_to_top(WindowHandle window) override { return set_z_order(window, ZPlace::top); }

  std::uint32_t current_thread() override { return static_cast<std::uint32_t>(::syscall(SYS_gettid)); }

  core::Result<void> attach_input(std::uint32_t from, std::uint32_t to, bool attach) override {
    if (from == to) return make_error(error_code::invalid_parameter, "The parameter is incorrect.");
    return m_world->update([&](json::object& state) -> core::Result<void> {
      const auto pairs = read_world_entry<std::vector<InputAttachmentEntry>>(state, "input_attachments");
      if (!pairs) return pairs.error();
      const auto known = std::find_if(pairs->begin(), pairs->end(), [&](const InputAttachmentEntry& pair) {
        return pair.from == from && pair.to == to;
      });
      auto& records = json_array_slot(state, "input_attachments");
      // Attaching the same pair twice stores it once and succeeds both times.
      if (attach && known == pairs->end()) records.push_back(core::json::write_value(InputAttachmentEntry{from, to}));
      if (!attach) {
        if (known == pairs->end()) return make_error(error_code::invalid_parameter, "The parameter is incorrect.");
        // The typed pairs were read from this same array, so the position of the match in one is
        // its position in the other. Detaching needs the same direction as attaching: 5 to 7 is
        // not undone by 7 to 5.
        records.erase(records.begin() + (known - pairs->begin()));
      }
      return core::ok();
    });
  }

  core::Result<void> send_command(WindowHandle window, std::uint32_t command, std::chrono::milliseconds) override {
    // The world answers at once; a "hung" window stands for one that lets the time-out expire.
    bool hung = false;
    auto sent = m_world->update([&](json::object& state) -> core::Result<void> {
      return edit_windows(state, [&](WindowTable& table) -> core::Result<void> {
        const std::size_t at = index_of(table.entries, window);
        if (at == table.entries.size()) return no_window();
        // The command is recorded before the window's hung flag is looked at, so a command that
        // times out is listed too.
        json_array_slot(state, "sent_commands")
            .push_back(core::json::write_value(SentCommandEntry{window.value, command}));
        const auto& target = table.entries[at];
        hung = target.hung;
        // One command has an effect in the world: the desktop icon toggle sent to the shell's view
        // window. Anything else, or a hung window, ends with the record alone.
        if (hung || command != desktop_icons_toggle_command || target.class_name != "SHELLDLL_DefView") {
          return core::ok();
        }
        for (std::size_t child = 0; child < table.entries.size(); ++child) {
          const auto& entry = table.entries[child];
          // Only direct children count. Each list view is flipped by itself, so a visible one is
          // hidden and a hidden one shown, and sending the command twice restores both.
          if (entry.parent == window.value && entry.class_name == "SysListView32") {
            table.record(child)["visible"] = !entry.visible;
          }
        }
        return core::ok();
      });
    });
    if (!sent) return sent;
    // The time-out is reported after the update and not from inside it, where an error would be
    // the update's own result.
    if (hung) return make_error(error_code::timeout, "This operation returned because the timeout period expired.");
    return core::ok();
  }

  // --- taskbar guard ---
  core::Result<std::optional<RegionWords>> region_data(WindowHandle window) override {
    auto found = info(window);
    if (!found) return found.error();
    // Three outcomes are kept apart: an unknown window is an error, a window without a region
    // gives an empty value, and a region gives its encoded words.
    if (!found->region) return std::optional<RegionWords>{};
    return std::optional<RegionWords>{encode_region_data(*found->region)};
  }
  core::Result<void> set_region_data(WindowHandle window, const std::optional<RegionWords>& words) override {
    if (!words) return set_region(window, std::nullopt);
    // The words are decoded before the world is touched, so malformed data returns an error and
    // the window keeps its region. The change itself goes through set_region and its injected
    // failure.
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
      // Only the position is replaced; the pressed buttons, kept under the same "pointer" key,
      // stay as they are.
      json_object_slot(world, "pointer")["position"] = json::array{point.x, point.y};
      return core::ok();
    });
  }

  core::Result<void> post_command(WindowHandle window, std::uint32_t command) override {
    if (auto failure = m_world->injected_failure("windows.post_command")) return *failure;
    return m_world->update([&](json::object& state) -> core::Result<void> {
      const auto windows = read_world_entry<WindowList>(state, "windows");
      if (!windows) return windows.error();
      if (find_window(*windows, window) == nullptr) return no_window();
      // Posting only records the command: unlike send_command, it neither looks at the hung flag
      // nor carries out the icon toggle, and it uses a list of its own.
      return append_world_record(state, "posted_commands", SentCommandEntry{window.value, command});
    });
  }

 private:
  std::optional<WindowHandle> find_with_parent(WindowHandle parent, std::string_view class_name) {
    const auto entries = m_world->entries();
    for (const auto& window : entries->windows) {
      // A parent of 0 selects top-level windows. The class name must match exactly, including
      // case, and the front-most match wins.
      if (window.parent == parent.value && window.class_name == class_name) return WindowHandle{window.handle};
    }
    return std::nullopt;
  }

  // Whether the world's policy lets `caller` move the foreground away from `now`.
  static core::Result<bool> may_take_foreground(const json::object& state, const WindowList& windows, WindowHandle now,
                                                std::uint32_t caller) {
    const auto policy = read_scalar<ForegroundPolicy>(state, "foreground_policy", ForegroundPolicy::allow);
    if (!policy) return policy.error();
    if (*policy == ForegroundPolicy::refuse) return false;
    // Only the "attached" policy needs the checks below. With no foreground window there is nobody
    // to take it from, so the change is allowed.
    if (*policy != ForegroundPolicy::attached || !now) return true;
    const auto* front = find_window(windows, now);
    // A foreground handle that is no longer in the table holds nothing back, and a process may
    // move the foreground away from its own window.
    if (front == nullptr || front->pid == ::getpid()) return true;
    const auto pairs = read_world_entry<std::vector<InputAttachmentEntry>>(state, "input_attachments");
    if (!pairs) return pairs.error();
    const std::uint32_t front_thread = front->gui_thread();
    return std::any_of(pairs->begin(), pairs->end(), [&](const InputAttachmentEntry& pair) {
      // An attachment counts in either direction: with the caller on thread 5 and the front window
      // on 7, both the pair 5 to 7 and the pair 7 to 5 allow the change.
      return (pair.from == caller && pair.to == front_thread) || (pair.to == caller && pair.from == front_thread);
    });
  }

  // Changes one window's record; `edit` is given its typed entry to decide with.
  template <typename Edit>
  core::Result<void> change(std::string_view operation, WindowHandle window, Edit edit) {
    // The injected failure is tested before the window is looked up, so it is returned even for a
    // handle that does not exist.
    if (auto failure = m_world->injected_failure(operation)) return *failure;
    return m_world->update([&](json::object& state) -> core::Result<void> {
      return edit_window(state, window, [&](const WindowEntry& entry, json::object& record) -> core::Result<void> {
        edit(entry, record);
        return core::ok();
      });
    });
  }

  std::shared_ptr<World> m_world;
};

}  // namespace

std::unique_ptr<Windows> make_sim_windows(std::shared_ptr<World> world) {
  return std::make_unique<SimWindows>(std::move(world));
}

}  // namespace orivane::platform::sim
