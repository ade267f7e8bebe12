/*
 * Carries simulated keyboard and mouse input through a queue in the shared world state. Senders
 * and the typing panel append events; the process whose live keyboard hook is listed first takes
 * the whole queue in one update, runs its callbacks outside any update, then writes held keys,
 * pointer, record and hot key presses in a second one. Hot key loops, in this or another process,
 * collect the presses addressed to their pid and owner number. Both loops set up their change
 * watcher before listing themselves, look once, and then sleep until the world changes.
 */
#include "platform/sim/sim_input.hpp"

#include <signal.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <bitset>
#include <cerrno>
#include <cstdint>
#include <vector>

#include "core/stop.hpp"
#include "core/thread.hpp"
#include "platform/sim/world_changes.hpp"
#include "platform/typing_panel.hpp"

namespace orivane::platform::sim {
namespace {

namespace json = boost::json;

// The queued events under "input": "queue" [{"key": vk, "up", "extra", "injected"} | {"mouse": "move"|"left"|
// "right"|"middle"|"x1"|"x2"|"wheel", "up", "x", "y"}], "delivered" [the event and its "verdict": "pass"|"swallow"|
// "dropped" with a "reason"]. The held keys, hooks, sent keys (InputEntry) and hot keys (HotkeysEntry) are typed.
constexpr std::size_t record_limit = 1000;
// Start of the owner counter, which is raised before use: the first hot key loop gets 1, so 0 is
// not handed out.
constexpr std::int64_t no_owner = 0;

// The order is relied on twice: an index is cast straight to MouseAction, and the buttons at 1 to
// 5 pair with button_keys one place lower, so "x1" at index 4 goes with button_keys[3], which is
// 5.
constexpr std::string_view mouse_names[] = {"move", "left", "right", "middle", "x1", "x2", "wheel"};
// Virtual-key codes of the mouse buttons, in the order of MouseAction from "left".
constexpr std::uint32_t button_keys[] = {1, 2, 4, 5, 6};
constexpr std::uint32_t vk_shift = 16, vk_control = 17, vk_alt = 18, vk_lwin = 91, vk_rwin = 92;

// A JSON integer may be held signed or unsigned, so both are accepted. An unsigned value above
// INT64_MAX gives none, as does a floating-point number such as 65.0.
std::optional<std::int64_t> integer(const json::value& value) {
  if (value.is_int64()) return value.as_int64();
  if (value.is_uint64() && value.as_uint64() <= static_cast<std::uint64_t>(INT64_MAX)) {
    return static_cast<std::int64_t>(value.as_uint64());
  }
  return std::nullopt;
}

std::int64_t own_pid() { return static_cast<std::int64_t>(::getpid()); }
// Signal 0 delivers nothing and only tests for the process; EPERM means it exists but may not be
// signalled. Zero and negative pids are refused first, because kill would take them as process
// groups.
bool alive(std::int64_t pid) { return pid > 0 && (::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM); }

template <typename List, typename Entry>
void append_bounded(List& record, Entry entry) {
  // Appends before trimming, so the newest entry is kept and the oldest go: with 1000 entries
  // present, the 1001st pushes out the first.
  record.push_back(std::move(entry));
  if (record.size() > record_limit) record.erase(record.begin(), record.end() - record_limit);
}

// Drops the entries of processes that ended.
template <typename Entry>
void prune_dead(std::vector<Entry>& entries) {
  std::erase_if(entries, [](const Entry& entry) { return !alive(entry.pid); });
}

// Reads one typed entry of a state being changed, lets `edit` change it, and leaves to `edit` putting back (into
// the entry's object) the parts it changed, so what it does not change keeps its bytes.
template <typename Entry, typename Edit>
core::Result<void> edit_entry(json::object& state, std::string_view key, Edit edit) {
  // An entry that does not read ends here with its error, before `edit` runs.
  auto entry = read_world_entry<Entry>(state, key);
  if (!entry) return entry.error();
  return edit(*entry, json_object_slot(state, key));
}

// The held keys, generic modifiers included: a left or right Shift, Ctrl or Alt also holds the generic code.
struct KeyState {
  std::bitset<256> held;

  // The range check comes first because the bitset's index operator does not check. The widening
  // goes one way: with 162 held, down(17) is true, but with only 17 held, down(162) is false.
  bool down(std::uint32_t vk) const {
    if (vk == 0 || vk > 255) return false;
    if (held[vk]) return true;
    if (vk == vk_shift) return held[160] || held[161];
    if (vk == vk_control) return held[162] || held[163];
    if (vk == vk_alt) return held[164] || held[165];
    return false;
  }
};

// The state the delivering thread sees while a callback runs: the keys as they were before the event.
thread_local const KeyState* delivering_view = nullptr;

// Joins two sources into one set: key codes from the input entry and button names from the pointer
// entry. Codes outside 1-255 and unknown button names are ignored. A button "right" matches
// mouse_names[2] at i = 1 and sets code 2.
KeyState read_held(const InputEntry& input, const PointerEntry& pointer) {
  KeyState state;
  for (const std::uint32_t vk : input.held) {
    if (vk > 0 && vk < 256) state.held[vk] = true;
  }
  for (const auto& button : pointer.buttons) {
    for (std::size_t i = 0; i < 5; ++i) {
      if (button == mouse_names[i + 1]) state.held[button_keys[i]] = true;
    }
  }
  return state;
}

// Returns the reason the key is refused, or an empty text when it is usable. A missing "key" is
// reported like one that is not a number.
std::string_view check_key(const json::object& event) {
  const auto* vk = event.if_contains("key");
  const auto code = vk != nullptr ? integer(*vk) : std::nullopt;
  if (!code) return "key is not a number";
  if (*code < 1 || *code > 255) return "key is outside 1-255";
  return {};
}

std::optional<MouseAction> mouse_action(const json::object& event) {
  const std::string name = json_text(event, "mouse");
  for (std::size_t i = 0; i < std::size(mouse_names); ++i) {
    if (name == mouse_names[i]) return static_cast<MouseAction>(i);
  }
  return std::nullopt;
}

// The match is exact in both directions: a modifier the hot key does not name must be up, so
// Ctrl+Shift held does not trigger a hot key asking for Ctrl alone. Win has no generic code in
// KeyState, so both sides are tested.
bool modifiers_match(const HotkeyRegisteredEntry& hotkey, const KeyState& keys) {
  return hotkey.ctrl == keys.down(vk_control) && hotkey.alt == keys.down(vk_alt) &&
         hotkey.shift == keys.down(vk_shift) && hotkey.win == (keys.down(vk_lwin) || keys.down(vk_rwin));
}

// The process holding the oldest keyboard hook, watched while it is another one: a process that dies keeps its
// hook listed and leaves the queue undelivered without changing the world, so its end is a reason to look again.
class HookHolderWatch {
 public:
  explicit HookHolderWatch(const std::vector<InputHookEntry>& hooks) {
    const auto holder =
        std::find_if(hooks.begin(), hooks.end(), [](const auto& hook) { return hook.kind == "keyboard"; });
    if (holder == hooks.end() || holder->pid == own_pid() || !alive(holder->pid)) return;
    // A pidfd becomes readable when its process ends, which lets the wait notice a death that
    // writes nothing to the world. ESRCH means the process went away after the check above; after
    // another failure only world changes are watched.
    m_fd = static_cast<int>(::syscall(SYS_pidfd_open, static_cast<pid_t>(holder->pid), 0));
    m_ended = m_fd < 0 && errno == ESRCH;
  }
  ~HookHolderWatch() {
    if (m_fd >= 0) ::close(m_fd);
  }
  HookHolderWatch(const HookHolderWatch&) = delete;
  HookHolderWatch& operator=(const HookHolderWatch&) = delete;

  int fd() const { return m_fd; }
  // The holder ended between the look and the watch.
  bool ended() const { return m_ended; }

 private:
  // Owned by this object and closed with it; -1 while no process is watched. The loop builds a new
  // watch each round, since the holder may have changed.
  int m_fd = -1;
  bool m_ended = false;
};

class SimInput final : public Input {
 public:
  explicit SimInput(std::shared_ptr<World> world) : m_world(std::move(world)) {}

  // Blocks until `stop` is requested. An error is returned only if the keyboard hook cannot be
  // listed, and then `installed` is not called.
  core::Result<void> run_hooks(const HookCallbacks& callbacks, const std::function<void()>& installed,
                               core::StopToken stop) override {
    if (auto failure = m_world->injected_failure("input.keyboard_hook")) return *failure;
    // A failing mouse hook does not fail the call: the keyboard hook still runs, and the mouse
    // callback is cleared below so that it sees no events.
    const bool with_mouse = static_cast<bool>(callbacks.mouse) && !m_world->injected_failure("input.mouse_hook");
    // Set up before the hooks are listed and before the first look; created later, it could miss
    // an event queued in between.
    WorldChanges changes(m_world->root());
    auto listed = m_world->update([&](json::object& state) {
      return edit_entry<InputEntry>(state, "input", [&](InputEntry& input, json::object& out) -> core::Result<void> {
        prune_dead(input.hooks);
        const std::string thread{core::current_thread_name()};
        // Goes to the end of the list, and the first live keyboard entry delivers. If A listed
        // before B, B receives nothing until A leaves or dies.
        input.hooks.push_back({own_pid(), "keyboard", thread});
        if (with_mouse) input.hooks.push_back({own_pid(), "mouse", thread});
        out["hooks"] = core::json::write_value(input.hooks);
        return core::ok();
      });
    });
    if (!listed) return listed.error();
    if (installed) installed();
    HookCallbacks used = callbacks;
    if (!with_mouse) used.mouse = nullptr;
    bool look = true;
    while (!stop.stop_requested()) {
      // After a delivery it looks again without waiting, since a callback may itself have queued
      // keys. It goes on to wait once the queue is empty or another process holds the oldest hook.
      if (look && deliver(used, Deliverer::oldest_hook) > 0) continue;
      const HookHolderWatch holder(m_world->entries()->input.hooks);
      // When the wait brings nothing new, `look` is false and the next round only checks `stop`
      // and waits again.
      look = holder.ended() || changes.wait(stop, holder.fd());
    }
    (void)m_world->update([&](json::object& state) {
      return edit_entry<InputEntry>(state, "input", [&](InputEntry& input, json::object& out) -> core::Result<void> {
        // Matches by pid alone, so all hooks of this process leave the list, whichever thread
        // added them.
        std::erase_if(input.hooks, [](const InputHookEntry& hook) { return hook.pid == own_pid(); });
        out["hooks"] = core::json::write_value(input.hooks);
        return core::ok();
      });
    });
    return core::ok();
  }

  bool is_key_down(std::uint32_t vk) override {
    // Inside a callback the answer comes from the batch being delivered, because the world's
    // stored keys are not updated until the batch is over. Other threads read the stored state.
    if (delivering_view != nullptr) return delivering_view->down(vk);
    const auto entries = m_world->entries();
    return read_held(entries->input, entries->pointer).down(vk);
  }

  core::Result<void> send_keys(std::span<const KeyStep> steps, std::uint64_t extra) override {
    if (auto failure = m_world->injected_failure("input.send_keys")) return *failure;
    // All steps go into the queue in one update, so events of another sender cannot land between
    // them. Codes are not checked here; one outside 1-255 is dropped at delivery.
    return m_world->update([&](json::object& state) {
      return edit_entry<InputEntry>(state, "input", [&](InputEntry& input, json::object& out) -> core::Result<void> {
        auto& queue = json_array_slot(out, "queue");
        SentEntry sent{own_pid(), extra, {}};
        for (const auto& step : steps) {
          queue.push_back(json::object{
              {"key", static_cast<std::int64_t>(step.vk)}, {"up", step.up}, {"extra", extra}, {"injected", true}});
          sent.steps.push_back({step.vk, step.up});
        }
        append_bounded(input.sent, std::move(sent));
        out["sent"] = core::json::write_value(input.sent);
        return core::ok();
      });
    });
  }

  void run_hotkeys(const std::vector<HotKeyRegistration>& hotkeys,
                   const std::function<void(const std::vector<int>& failed)>& registered,
                   const std::function<void(int id)>& pressed, core::StopToken stop) override {
    // Tells apart several hot key loops of one SimInput, which share a pid and may use the same
    // ids.
    const std::int64_t owner = ++m_owners;
    std::vector<int> failed;
    WorldChanges changes(m_world->root());
    const auto listed = m_world->update([&](json::object& state) {
      return edit_entry<
          HotkeysEntry>(state, "hotkeys", [&](HotkeysEntry& table, json::object& out) -> core::Result<void> {
        // Starts from empty whenever the lambda runs, so running it again would not list an id
        // twice.
        failed.clear();
        auto& mine = table.registered;
        prune_dead(mine);
        for (const auto& hotkey : hotkeys) {
          // `mine` already contains the entries added earlier in this loop, so a combination given
          // twice in `hotkeys` is registered for the first id and reported as failed for the
          // second.
          const auto held_by = [&](const auto& entry) { return same_combination(entry, hotkey); };
          if (std::any_of(table.taken.begin(), table.taken.end(), held_by) ||
              std::any_of(mine.begin(), mine.end(), held_by)) {
            failed.push_back(hotkey.id);
            continue;
          }
          mine.push_back({hotkey.ctrl, hotkey.alt, hotkey.shift, hotkey.win, hotkey.vk, own_pid(), owner, hotkey.id});
        }
        out["registered"] = core::json::write_value(mine);
        return core::ok();
      });
    });
    // A world whose hot keys do not read registered none of them.
    if (!listed) {
      failed.clear();
      for (const auto& hotkey : hotkeys) failed.push_back(hotkey.id);
    }
    // Called once, after the update and before any press is reported, with an empty list when
    // everything was registered.
    if (registered) registered(failed);
    bool look = true;
    while (!stop.stop_requested()) {
      if (!look) {
        look = changes.wait(stop);
        continue;
      }
      // Most changes of the world bring no press of ours: the state as last read tells so without the lock and
      // without reading the file again.
      const auto ours = [&](const HotkeyPressEntry& press) { return press.pid == own_pid() && press.owner == owner; };
      const auto seen = m_world->entries();
      if (std::none_of(seen->hotkeys.presses.begin(), seen->hotkeys.presses.end(), ours)) {
        look = false;
        continue;
      }
      // The ids are collected inside the update and reported after it, so `pressed` does not run
      // while the world is being changed.
      std::vector<int> ids;
      (void)m_world->update([&](json::object& state) {
        return edit_entry<HotkeysEntry>(state, "hotkeys",
                                        [&](HotkeysEntry& table, json::object& out) -> core::Result<void> {
                                          ids.clear();
                                          // Takes only the presses of this pid and owner and
                                          // leaves the others for their own loops. The test is
                                          // repeated here because the state looked at above may be
                                          // out of date.
                                          std::erase_if(table.presses, [&](const HotkeyPressEntry& press) {
                                            if (!ours(press)) return false;
                                            ids.push_back(press.id);
                                            return true;
                                          });
                                          if (ids.empty()) return core::user_error("nothing");
                                          out["presses"] = core::json::write_value(table.presses);
                                          return core::ok();
                                        });
      });
      for (const int id : ids) pressed(id);
      // After reporting presses it looks again at once, as more may have arrived while `pressed`
      // ran; otherwise it waits for a change.
      look = !ids.empty();
    }
    (void)m_world->update([&](json::object& state) {
      return edit_entry<HotkeysEntry>(state, "hotkeys",
                                      [&](HotkeysEntry& table, json::object& out) -> core::Result<void> {
                                        std::erase_if(table.registered, [&](const HotkeyRegisteredEntry& entry) {
                                          // Both pid and owner must match, so other hot key loops
                                          // of this process keep their registrations.
                                          return entry.pid == own_pid() && entry.owner == owner;
                                        });
                                        out["registered"] = core::json::write_value(table.registered);
                                        return core::ok();
                                      });
    });
  }

  std::shared_ptr<World> world() const { return m_world; }

  // `oldest_hook` delivers only if this process holds the first live keyboard hook; `anyone` skips
  // that test and leaves the hook list untouched.
  enum class Deliverer { oldest_hook, anyone };

  // Takes the queue (when this process delivers), hands each event to the callbacks with the key state as it was
  // before the event, then writes the state and the record in one change, after the callbacks returned.
  std::size_t deliver(const HookCallbacks& callbacks, Deliverer who) {
    // Most changes of the world queue no input: the state as last read tells so without the lock and without
    // reading the file again.
    if (nothing_queued(*m_world->state())) return 0;
    // These are filled by the first update and worked on outside the lock; `keys` and `position`
    // then go back through the second update.
    json::array taken;
    KeyState keys;
    std::vector<HotkeyRegisteredEntry> registrations;
    std::array<std::int32_t, 2> position{};
    const auto took = m_world->update([&](json::object& state) -> core::Result<void> {
      auto typed = read_world_entry<InputEntry>(state, "input");
      if (!typed) return typed.error();
      auto pointer = read_world_entry<PointerEntry>(state, "pointer");
      if (!pointer) return pointer.error();
      auto& input = json_object_slot(state, "input");
      if (who == Deliverer::oldest_hook) {
        // Dead holders are removed before the test, so the hook of an ended process does not block
        // the next one in the list.
        prune_dead(typed->hooks);
        if (!holds_oldest_hook(typed->hooks)) return core::user_error("not ours");
        input["hooks"] = core::json::write_value(typed->hooks);
      }
      auto& queue = json_array_slot(input, "queue");
      if (queue.empty()) return core::user_error("nothing queued");
      // Taking the events and emptying the queue in the same update keeps another process from
      // delivering them too.
      taken = std::move(queue);
      queue = json::array{};
      keys = read_held(*typed, *pointer);
      position = pointer->position;
      auto table = read_world_entry<HotkeysEntry>(state, "hotkeys");
      if (!table) return table.error();
      // The batch is matched against the hot keys registered at this moment; one registered while
      // the callbacks run gets no press from it.
      registrations = std::move(table->registered);
      return core::ok();
    });
    if (!took) return 0;

    json::array record;
    std::vector<HotkeyPressEntry> presses;
    // `keys` and `position` carry over from event to event: with Shift down followed by A, the
    // callback for A already sees Shift held, though the world does not show it yet.
    for (const auto& item : taken) {
      // An event that is no object is wrapped as {"event": item}, so it still appears in the
      // record, as dropped.
      json::object entry = item.is_object() ? item.as_object() : json::object{{"event", item}};
      const std::string verdict =
          item.is_object() ? deliver_one(item.as_object(), callbacks, keys, registrations, position, presses, entry)
                           : "dropped";
      if (!item.is_object()) entry["reason"] = "an event is an object";
      entry["verdict"] = verdict;
      record.push_back(std::move(entry));
    }

    (void)m_world->update([&](json::object& state) -> core::Result<void> {
      auto& input = json_object_slot(state, "input");
      std::vector<std::uint32_t> held;
      for (std::uint32_t vk = 1; vk < 256; ++vk) {
        // Button codes are left out because they are stored by name under the pointer; read_held
        // joins the two again.
        if (keys.held[vk] && std::find(std::begin(button_keys), std::end(button_keys), vk) == std::end(button_keys)) {
          held.push_back(vk);
        }
      }
      input["held"] = core::json::write_value(held);
      auto& pointer = json_object_slot(state, "pointer");
      json::array buttons;
      for (std::size_t i = 0; i < 5; ++i) {
        if (keys.held[button_keys[i]]) buttons.push_back(json::string(mouse_names[i + 1]));
      }
      pointer["buttons"] = std::move(buttons);
      pointer["position"] = core::json::write_value(position);
      auto& delivered = json_array_slot(input, "delivered");
      for (auto& entry : record) append_bounded(delivered, std::move(entry));
      return edit_entry<HotkeysEntry>(state, "hotkeys",
                                      [&](HotkeysEntry& table, json::object& out) -> core::Result<void> {
                                        // Adds to the table as it is now rather than to the copy
                                        // read at the start, so presses collected or added
                                        // meanwhile are not undone.
                                        table.presses.insert(table.presses.end(), presses.begin(), presses.end());
                                        out["presses"] = core::json::write_value(table.presses);
                                        return core::ok();
                                      });
    });
    // Dropped and swallowed events count too: the result tells that the queue was not empty, not
    // how many events passed.
    return taken.size();
  }

 private:
  static bool nothing_queued(const json::object& state) {
    const auto* input = json_object(state, "input");
    const auto* queue = input != nullptr ? json_array(*input, "queue") : nullptr;
    return queue == nullptr || queue->empty();
  }

  // The first keyboard entry decides; mouse entries are skipped, so a mouse hook alone gives no
  // right to deliver.
  static bool holds_oldest_hook(const std::vector<InputHookEntry>& hooks) {
    for (const auto& hook : hooks) {
      if (hook.kind == "keyboard") return hook.pid == own_pid();
    }
    return false;
  }

  // Returns the verdict and adds any "reason" or "why" to `entry`. An event that has both "key"
  // and "mouse" is handled as a key.
  std::string deliver_one(const json::object& event, const HookCallbacks& callbacks, KeyState& keys,
                          const std::vector<HotkeyRegisteredEntry>& registrations,
                          std::array<std::int32_t, 2>& position, std::vector<HotkeyPressEntry>& presses,
                          json::object& entry) {
    if (event.contains("key")) {
      if (const auto reason = check_key(event); !reason.empty()) {
        entry["reason"] = reason;
        return "dropped";
      }
      KeyEvent key;
      key.vk = static_cast<std::uint32_t>(json_int(event, "key"));
      key.up = json_bool(event, "up");
      key.extra = static_cast<std::uint64_t>(json_int(event, "extra"));
      key.injected = json_bool(event, "injected");
      key.extended = is_extended_key(key.vk);
      // Taken before the event is applied, so the first press of Alt itself reports false here,
      // and its release reports true.
      key.alt_down = keys.down(vk_alt);
      Verdict verdict = Verdict::pass;
      if (callbacks.keyboard) {
        delivering_view = &keys;
        verdict = callbacks.keyboard(key);
        delivering_view = nullptr;
      }
      // A swallowed event leaves the key state alone and triggers no hot key: a swallowed press
      // does not become held, and a swallowed release leaves the key down.
      if (verdict == Verdict::swallow) return "swallow";
      if (callbacks.pass_reason) {
        if (std::string why = callbacks.pass_reason(); !why.empty()) entry["why"] = std::move(why);
      }
      // Must be read before the next line changes the state, or each press would look like a
      // repeat. With 65 going down, down, up, only the first event can trigger a hot key.
      const bool repeat = !key.up && keys.held[key.vk];
      keys.held[key.vk] = !key.up;
      if (callbacks.passed) callbacks.passed(key);
      if (!key.up && !repeat) {
        for (const auto& hotkey : registrations) {
          if (hotkey.vk == key.vk && modifiers_match(hotkey, keys))
            presses.push_back({hotkey.pid, hotkey.owner, hotkey.id});
        }
      }
      return "pass";
    }
    const auto action = mouse_action(event);
    if (!action) {
      entry["reason"] = event.contains("mouse") ? "unknown mouse action" : "an event has a key or a mouse action";
      return "dropped";
    }
    MouseEvent mouse;
    mouse.action = *action;
    mouse.up = json_bool(event, "up");
    mouse.point = {static_cast<std::int32_t>(json_int(event, "x")), static_cast<std::int32_t>(json_int(event, "y"))};
    // The mouse callback only observes: no verdict is taken from it, and the event passes either
    // way.
    if (callbacks.mouse) {
      delivering_view = &keys;
      callbacks.mouse(mouse);
      delivering_view = nullptr;
    }
    // A click or wheel event without coordinates leaves the pointer where it was.
    if (event.contains("x") || event.contains("y")) position = {mouse.point.x, mouse.point.y};
    if (*action != MouseAction::move && *action != MouseAction::wheel) {
      // The subtraction skips "move": "right" is 2 and gives button_keys[1], code 2. Move and
      // wheel are excluded above because their indexes, -1 and 5, would fall outside the table.
      keys.held[button_keys[static_cast<std::size_t>(*action) - 1]] = !mouse.up;
    }
    return "pass";
  }

  std::shared_ptr<World> m_world;
  // Atomic because hot key loops may start on different threads, and each needs its own number.
  std::atomic<std::int64_t> m_owners{no_owner};
};

// The reason a queued event cannot be delivered, or empty when it can.
std::string invalid_event(const json::object& event) {
  if (event.contains("key")) return std::string(check_key(event));
  if (!mouse_action(event))
    return event.contains("mouse") ? "unknown mouse action" : "an event has a key or a mouse action";
  return {};
}

template <typename List>
List newest(const List& entries, std::size_t limit) {
  // Start of the last `limit` entries: 5 entries with a limit of 2 start at 3. A limit at or above
  // the size keeps them all.
  const std::size_t from = entries.size() > limit ? entries.size() - limit : 0;
  return List(entries.begin() + static_cast<std::ptrdiff_t>(from), entries.end());
}

class SimTypingPanel final : public TypingPanel {
 public:
  explicit SimTypingPanel(std::shared_ptr<World> world) : m_world(std::move(world)) {}

  core::Result<void> queue(const json::array& events) override {
    // The whole list is checked before anything is written, so one bad event refuses them all and
    // leaves the queue as it was.
    for (const auto& event : events) {
      const std::string reason = event.is_object() ? invalid_event(event.as_object()) : "an event is an object";
      if (!reason.empty()) return core::Error{error_code::invalid_parameter, reason};
    }
    return m_world->update([&](json::object& state) -> core::Result<void> {
      auto& queue = json_array_slot(json_object_slot(state, "input"), "queue");
      for (const auto& event : events) queue.push_back(event);
      return core::ok();
    });
  }

  json::object record(std::size_t limit) override {
    // One snapshot serves both the typed entries and the raw JSON below, so keys, hooks and
    // records belong to the same state.
    const auto snapshot = m_world->snapshot();
    const InputEntry& input = snapshot->entries.input;
    const KeyState keys = read_held(input, snapshot->entries.pointer);
    std::vector<std::uint32_t> held;
    for (std::uint32_t vk = 1; vk < 256; ++vk) {
      // Mouse buttons are included here by code, unlike in the stored "held" list.
      if (keys.held[vk]) held.push_back(vk);
    }
    const auto* raw = json_object(snapshot->state, "input");
    const auto* delivered = raw != nullptr ? json_array(*raw, "delivered") : nullptr;
    return {{"held", core::json::write_value(held)},
            {"hooks", core::json::write_value(input.hooks)},
            {"delivered", delivered != nullptr ? newest(*delivered, limit) : json::array{}},
            {"sent", core::json::write_value(newest(input.sent, limit))}};
  }

 private:
  std::shared_ptr<World> m_world;
};

}  // namespace

std::unique_ptr<TypingPanel> typing_panel_of(Input& input) {
  auto* sim = dynamic_cast<SimInput*>(&input);
  // Null for an Input that is not the simulated one. The panel shares ownership of the world, so
  // it does not depend on `input` staying alive.
  return sim != nullptr ? std::make_unique<SimTypingPanel>(sim->world()) : nullptr;
}

std::unique_ptr<Input> make_sim_input(std::shared_ptr<World> world) {
  return std::make_unique<SimInput>(std::move(world));
}

// Makes one delivery on the caller's thread without listing a hook. It returns 0 when nothing was
// taken or `input` is not the simulated one.
std::size_t deliver_queued_input(Input& input, const HookCallbacks& callbacks) {
  auto* sim = dynamic_cast<SimInput*>(&input);
  return sim != nullptr ? sim->deliver(callbacks, SimInput::Deliverer::anyone) : 0;
}

}  // namespace orivane::platform::sim

namespace orivane::platform {

std::unique_ptr<TypingPanel> make_typing_panel(Input& input) { return sim::typing_panel_of(input); }

}  // namespace orivane::platform
