// The notification area of the simulated world. State layout:
//   "tray_icons": the icons (TrayIconEntry);
//   what it records for tests (posted messages, copies sent, broadcasts, overruns): entries/notify_record_entry.hpp.
// Icons without "toolbar" reach the program's tray host instead, as notify-icon copies (an icon may carry "guid":
// 32 hexadecimal digits): a new one is added (and given its version), a changed one modified, a removed one
// deleted, and every one added again after a "TaskbarCreated" broadcast, counted in "broadcasts".
// A window's "client": [width, height] is its client size (its rectangle's by default) and its "picture" a picture
// description of its client area.

#include <unistd.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <cstring>
#include <map>
#include <mutex>

#include "core/json/json.hpp"
#include "core/stop.hpp"
#include "core/text.hpp"
#include "platform/claimed_names.hpp"
#include "platform/sim/host_error.hpp"
#include "platform/sim/services.hpp"
#include "platform/sim/tray_picture.hpp"
#include "platform/sim/world_changes.hpp"

namespace orivane::platform::sim {
namespace {

namespace json = boost::json;

constexpr std::uint32_t tb_getbutton = 0x417;
constexpr std::uint32_t tb_buttoncount = 0x418;
constexpr std::uint32_t tb_getbuttontextw = 0x44B;
constexpr std::uint8_t tbstate_hidden = 8;
// Where the tray records of the icons lie in Explorer's memory: one slot of 64 bytes per icon of "tray_icons".
constexpr std::uint64_t tray_records_base = 0x7FF000000000;
constexpr std::uint64_t tray_record_slot = 64;

core::Error timed_out() {
  return make_error(error_code::timeout, "This operation returned because the timeout period expired.");
}
core::Error no_window() { return make_error(error_code::invalid_window_handle, "Invalid window handle."); }

const WindowEntry* window_record(const World::Snapshot& now, WindowHandle handle) {
  return find_window(now.entries.windows, handle.value);
}

// A window of a state being changed; none when it is not there, an error when the window table does not read.
core::Result<std::optional<WindowEntry>> window_record(const json::object& state, WindowHandle handle) {
  const auto windows = read_world_entry<std::vector<WindowEntry>>(state, "windows");
  if (!windows) return windows.error();
  const auto* found = find_window(*windows, handle.value);
  if (found == nullptr) return std::optional<WindowEntry>{};
  return std::optional<WindowEntry>{*found};
}

ClientSize client_size_of(const WindowEntry& window) {
  if (window.client) return ClientSize{(*window.client)[0], (*window.client)[1]};
  return ClientSize{static_cast<std::uint32_t>(std::max(0, window.rect.width())),
                    static_cast<std::uint32_t>(std::max(0, window.rect.height()))};
}

// A button's picture lies beside its window's entry: its form is the notification icons' own.
const json::object* window_picture(const World::Snapshot& now, const WindowEntry& window) {
  const auto at = static_cast<std::size_t>(&window - now.entries.windows.data());
  return json_object(now.state.at("windows").as_array().at(at).as_object(), "picture");
}

std::uint64_t command_of(const TrayIconEntry& icon, std::size_t place) { return icon.command.value_or(1000 + place); }

std::uint64_t icon_handle(const TrayIconEntry& icon) { return icon.icon ? icon.icon->handle : 0; }

void put32(std::vector<std::uint8_t>& bytes, std::size_t at, std::uint64_t value) {
  for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<std::uint8_t>(value >> (8 * i));
}
void put64(std::vector<std::uint8_t>& bytes, std::size_t at, std::uint64_t value) {
  put32(bytes, at, value & 0xFFFFFFFF);
  put32(bytes, at + 4, value >> 32);
}

// The tray record Explorer keeps for an icon (its 64-bit layout).
std::vector<std::uint8_t> tray_record(const TrayIconEntry& icon) {
  std::vector<std::uint8_t> bytes(tray_record_slot, 0);
  put64(bytes, 0, icon.owner);
  put32(bytes, 8, icon.id);
  put32(bytes, 12, icon.callback);
  put32(bytes, 20, icon.version);
  put64(bytes, 24, icon_handle(icon));
  return bytes;
}

// The memory the program reserved in other processes; the toolbars write their answers into it.
class RemoteSpace {
 public:
  std::uint64_t reserve(std::size_t size) {
    std::lock_guard guard(m_lock);
    const std::uint64_t address = m_next;
    m_next += (size + 0xFFFF) & ~std::uint64_t{0xFFFF};
    m_blocks[address] = std::vector<std::uint8_t>(size, 0);
    return address;
  }
  void release(std::uint64_t address) {
    std::lock_guard guard(m_lock);
    m_blocks.erase(address);
  }
  // Copies what fits into the block holding `address`; false when not all of it fits.
  bool write(std::uint64_t address, const std::vector<std::uint8_t>& bytes) {
    std::lock_guard guard(m_lock);
    auto* block = block_at(address);
    if (block == nullptr) return false;
    const std::size_t offset = address - block->first;
    const std::size_t fits = std::min(bytes.size(), block->second.size() - offset);
    std::memcpy(block->second.data() + offset, bytes.data(), fits);
    return fits == bytes.size();
  }
  std::optional<std::vector<std::uint8_t>> read(std::uint64_t address, std::size_t size) {
    std::lock_guard guard(m_lock);
    auto* block = block_at(address);
    if (block == nullptr || address - block->first + size > block->second.size()) return std::nullopt;
    const auto begin = block->second.begin() + static_cast<std::ptrdiff_t>(address - block->first);
    return std::vector<std::uint8_t>(begin, begin + static_cast<std::ptrdiff_t>(size));
  }

 private:
  std::pair<const std::uint64_t, std::vector<std::uint8_t>>* block_at(std::uint64_t address) {
    auto it = m_blocks.upper_bound(address);
    if (it == m_blocks.begin()) return nullptr;
    --it;
    return address - it->first < it->second.size() ? &*it : nullptr;
  }

  std::mutex m_lock;
  std::map<std::uint64_t, std::vector<std::uint8_t>> m_blocks;
  std::uint64_t m_next = 0x10000000;
};

class SimRemoteMemory final : public RemoteMemory {
 public:
  SimRemoteMemory(std::shared_ptr<World> world, std::shared_ptr<RemoteSpace> space, std::uint64_t block)
      : m_world(std::move(world)), m_space(std::move(space)), m_block(block) {}
  ~SimRemoteMemory() override { m_space->release(m_block); }

  std::uint64_t block() const override { return m_block; }

  core::Result<std::vector<std::uint8_t>> read(std::uint64_t address, std::size_t size) override {
    if (auto bytes = m_space->read(address, size)) return std::move(*bytes);
    if (address >= tray_records_base) {
      const std::uint64_t slot = (address - tray_records_base) / tray_record_slot;
      const std::uint64_t offset = (address - tray_records_base) % tray_record_slot;
      const auto entries = m_world->entries();
      const auto& icons = entries->tray_icons;
      if (slot < icons.size() && offset + size <= tray_record_slot) {
        const auto record = tray_record(icons[slot]);
        return std::vector<std::uint8_t>(record.begin() + static_cast<std::ptrdiff_t>(offset),
                                         record.begin() + static_cast<std::ptrdiff_t>(offset + size));
      }
    }
    return make_error(error_code::partial_copy,
                      "Only part of a ReadProcessMemory or WriteProcessMemory request was completed.");
  }

 private:
  std::shared_ptr<World> m_world;
  std::shared_ptr<RemoteSpace> m_space;
  std::uint64_t m_block;
};

// The notify-icon copy an application sends for the icon (NOTIFYICONDATA in its 32-bit-handle layout).
std::vector<std::uint8_t> notify_icon_block(const TrayIconEntry& icon, std::uint32_t kind) {
  constexpr std::uint32_t message_icon_tip_state = 0x0F;
  constexpr std::uint32_t guid_flag = 0x20;
  std::vector<std::uint8_t> block(964, 0);
  put32(block, 0, 0x34753423);
  put32(block, 4, kind);
  put32(block, 8, 956);
  put32(block, 12, icon.owner);
  put32(block, 16, icon.id);
  // A GUID of 32 hexadecimal digits; any other text gives none.
  std::optional<std::array<std::uint8_t, 16>> guid;
  if (const std::string& text = icon.guid; text.size() == 32) {
    guid.emplace();
    for (std::size_t i = 0; i < 16 && guid; ++i) {
      const auto [end, error] = std::from_chars(text.data() + i * 2, text.data() + i * 2 + 2, (*guid)[i], 16);
      if (error != std::errc() || end != text.data() + i * 2 + 2) guid.reset();
    }
  }
  put32(block, 20, message_icon_tip_state | (guid ? guid_flag : 0));
  put32(block, 24, icon.callback);
  put32(block, 28, icon_handle(icon));
  const std::u16string tip = core::utf8_to_utf16(icon.tip).substr(0, 127);
  std::memcpy(block.data() + 32, tip.data(), tip.size() * 2);
  put32(block, 288, icon.hidden ? 1 : 0);
  put32(block, 292, 1);
  put32(block, 808, icon.version);
  if (guid) std::copy(guid->begin(), guid->end(), block.begin() + 944);
  return block;
}

// The icons that reach the tray host, by owner and id.
std::map<std::pair<std::uint64_t, std::uint32_t>, TrayIconEntry> host_icons(const WorldEntries& entries) {
  std::map<std::pair<std::uint64_t, std::uint32_t>, TrayIconEntry> out;
  for (const auto& icon : entries.tray_icons) {
    if (!icon.toolbar) out[{icon.owner, icon.id}] = icon;
  }
  return out;
}

// The count of the registered message `name` among "broadcasts", if it was ever broadcast.
template <typename Counts>
auto* broadcast_count(Counts& counts, std::string_view name) {
  const auto found = std::find_if(counts.begin(), counts.end(), [&](const auto& count) { return count.first == name; });
  return found != counts.end() ? &found->second : nullptr;
}

std::uint64_t broadcasts_of(const WorldEntries& entries, std::string_view name) {
  const auto* count = broadcast_count(entries.broadcasts, name);
  return count != nullptr ? *count : 0;
}

class SimNotifyArea final : public NotifyArea {
 public:
  SimNotifyArea(std::shared_ptr<World> world, Windows& windows) : m_world(std::move(world)), m_windows(windows) {}

  core::Result<std::int64_t> send_message(WindowHandle window, std::uint32_t message, std::uint64_t wparam,
                                          std::int64_t lparam, std::chrono::milliseconds) override {
    const auto now = m_world->snapshot();
    const auto* target = window_record(*now, window);
    if (target == nullptr) return no_window();
    if (target->hung) return timed_out();
    if (target->class_name != "ToolbarWindow32") return 0;
    return toolbar_answer(now->entries, window, message, wparam, static_cast<std::uint64_t>(lparam));
  }

  core::Result<void> post_message(WindowHandle window, std::uint32_t message, std::uint64_t wparam,
                                  std::int64_t lparam) override {
    if (auto failure = m_world->injected_failure("notify_area.post_message")) return *failure;
    return m_world->update([&](json::object& state) -> core::Result<void> {
      const auto target = window_record(state, window);
      if (!target) return target.error();
      if (!*target) return no_window();
      return append_world_record(state, "posted_messages", PostedMessageEntry{window.value, message, wparam, lparam});
    });
  }

  core::Result<std::unique_ptr<RemoteMemory>> reserve_remote_memory(std::uint32_t process_id,
                                                                    std::size_t size) override {
    if (auto failure = m_world->injected_failure("notify_area.reserve_remote_memory")) return *failure;
    const auto entries = m_world->entries();
    const bool known = process_id == static_cast<std::uint32_t>(::getpid()) ||
                       std::any_of(entries->windows.begin(), entries->windows.end(),
                                   [&](const WindowEntry& w) { return w.pid == process_id; });
    if (!known) return make_error(error_code::invalid_parameter, "The parameter is incorrect.");
    return std::unique_ptr<RemoteMemory>(std::make_unique<SimRemoteMemory>(m_world, m_space, m_space->reserve(size)));
  }

  core::Result<void> allow_foreground(std::uint32_t) override { return core::ok(); }

  core::Result<ClientSize> client_size(WindowHandle window) override {
    const auto now = m_world->snapshot();
    const auto* target = window_record(*now, window);
    if (target == nullptr) return no_window();
    return client_size_of(*target);
  }

  core::Result<Bitmap> client_picture(WindowHandle window) override {
    const auto now = m_world->snapshot();
    const auto* target = window_record(*now, window);
    if (target == nullptr) return no_window();
    const ClientSize size = client_size_of(*target);
    TrayPictureEntry description{.alpha = 0};
    if (const auto* picture = window_picture(*now, *target)) {
      const auto where = "window " + std::to_string(window.value) + " picture";
      auto read = core::json::read_value_at<TrayPictureEntry>(json::value(*picture), where);
      if (!read) return world_entry_error(read.error());
      description = std::move(*read);
    }
    return draw_tray_picture(description, size.width, size.height, 0);
  }

  core::Result<std::uint32_t> icon_width(std::uint64_t icon) override {
    const auto entries = m_world->entries();
    const auto* picture = icon_picture(*entries, icon);
    if (picture == nullptr) return no_icon();
    return picture->size;
  }

  core::Result<Bitmap> draw_icon(std::uint64_t icon, std::uint32_t size, std::uint32_t fill) override {
    const auto entries = m_world->entries();
    const auto* picture = icon_picture(*entries, icon);
    if (picture == nullptr) return no_icon();
    return draw_tray_picture(*picture, size, size, fill);
  }

  HostWindowRun run_host_window(const HostWindowSetup& setup, const std::function<void(WindowHandle)>& created,
                                const HostMessageHandler& handle, core::StopToken stop) override {
    using Failure = HostWindowRun::Failure;
    if (auto failure = m_world->injected_failure("notify_area.register_host_class")) {
      return {Failure::class_registration, *failure};
    }
    // Class names are compared without regard to case, as Windows does.
    const std::string class_key = core::to_lower(setup.class_name);
    if (!m_host_classes.claim(class_key)) {
      return {Failure::class_registration, make_error(error_code::class_already_exists, "Class already exists.")};
    }
    auto ran = run_registered_host(setup, created, handle, std::move(stop));
    m_host_classes.give_back(class_key);
    return ran;
  }

  core::Result<std::int64_t> send_copy_data(WindowHandle window, std::uint64_t, std::uint64_t kind,
                                            std::span<const std::uint8_t> bytes, std::chrono::milliseconds) override {
    bool hung = false;
    auto sent = m_world->update([&](json::object& state) -> core::Result<void> {
      const auto target = window_record(state, window);
      if (!target) return target.error();
      if (!*target) return no_window();
      hung = (*target)->hung;
      return append_world_record(state, "copy_data", CopyDataEntry{window.value, kind, bytes.size()});
    });
    if (!sent) return sent.error();
    if (hung) return timed_out();
    return 1;
  }

  core::Result<void> broadcast_registered_message(std::string_view name) override {
    return m_world->update([&](json::object& state) -> core::Result<void> {
      auto counts = read_world_entry<core::json::Keyed<std::uint64_t>>(state, "broadcasts");
      if (!counts) return counts.error();
      if (auto* count = broadcast_count(*counts, name)) {
        ++*count;
      } else {
        counts->emplace_back(std::string(name), 1);
      }
      state["broadcasts"] = core::json::write_value(*counts);
      return core::ok();
    });
  }

 private:
  // The host's window and loop, once its class is registered.
  HostWindowRun run_registered_host(const HostWindowSetup& setup, const std::function<void(WindowHandle)>& created,
                                    const HostMessageHandler& handle, core::StopToken stop) {
    using Failure = HostWindowRun::Failure;
    if (auto failure = m_world->injected_failure("notify_area.run_host_window")) {
      return {Failure::window_creation, *failure};
    }
    auto window = m_windows.create_window(
        {.class_name = setup.class_name,
         .ex_style = window_ex_style::no_activate | window_ex_style::tool_window | window_ex_style::topmost});
    if (!window) return {Failure::window_creation, window.error()};
    (void)m_windows.set_property(*window, setup.property, 1);
    WorldChanges changes(m_world->root());
    // Icons already there reach the host only when their programs are told the taskbar was made again.
    auto world = m_world->snapshot();
    auto seen = host_icons(world->entries);
    std::uint64_t seen_broadcasts = broadcasts_of(world->entries, "TaskbarCreated");
    created(*window);
    using clock = std::chrono::steady_clock;
    std::vector<clock::time_point> due;
    for (const auto& timer : setup.timers) due.push_back(clock::now() + timer.period);
    const auto deliver = [&](const TrayIconEntry& icon, std::uint32_t kind) {
      HostMessage message{.kind = HostMessage::Kind::copy_data, .message = 0x4A, .has_copy = true, .copy_kind = 1};
      message.copy_bytes = notify_icon_block(icon, kind);
      handle(message);
    };
    const auto deliver_icon_changes = [&] {
      world = m_world->snapshot();
      auto now_icons = host_icons(world->entries);
      const std::uint64_t broadcasts = broadcasts_of(world->entries, "TaskbarCreated");
      const bool recreated = broadcasts != seen_broadcasts;
      seen_broadcasts = broadcasts;
      for (const auto& [key, icon] : now_icons) {
        const auto before = seen.find(key);
        if (recreated || before == seen.end()) {
          deliver(icon, 0);
          if (icon.version != 0) deliver(icon, 4);
        } else if (!core::json::equal(before->second, icon)) {
          deliver(icon, 1);
        }
      }
      for (const auto& [key, icon] : seen) {
        if (!now_icons.contains(key)) deliver(icon, 2);
      }
      seen = std::move(now_icons);
    };
    const auto fire_due_timers = [&] {
      for (std::size_t i = 0; i < due.size(); ++i) {
        if (clock::now() < due[i]) continue;
        due[i] = clock::now() + setup.timers[i].period;
        handle({.kind = HostMessage::Kind::timer,
                .message = 0x113,
                .wparam = setup.timers[i].id,
                .timer = setup.timers[i].id});
      }
    };
    deliver_icon_changes();
    while (!stop.stop_requested()) {
      // Sleeps until world.json is replaced or the next timer is due; the cap keeps a stop request seen promptly.
      auto until = clock::now() + std::chrono::milliseconds(50);
      for (const auto at : due) until = std::min(until, at);
      const auto left = std::chrono::ceil<std::chrono::milliseconds>(until - clock::now());
      if (changes.wait(std::max(left, std::chrono::milliseconds(1)))) deliver_icon_changes();
      fire_due_timers();
    }
    (void)m_windows.destroy_window(*window);
    return {};
  }

  static core::Error no_icon() { return make_error(error_code::invalid_icon_handle, "Invalid cursor handle."); }

  static const TrayPictureEntry* icon_picture(const WorldEntries& entries, std::uint64_t handle) {
    for (const auto& icon : entries.tray_icons) {
      if (handle != 0 && icon_handle(icon) == handle) return &*icon.icon;
    }
    return nullptr;
  }

  // The answers of Explorer's notification toolbar, written into the caller's memory in Explorer's process.
  core::Result<std::int64_t> toolbar_answer(const WorldEntries& entries, WindowHandle toolbar, std::uint32_t message,
                                            std::uint64_t wparam, std::uint64_t address) {
    std::vector<std::pair<std::size_t, const TrayIconEntry*>> buttons;  // place in "tray_icons", icon
    const auto& icons = entries.tray_icons;
    for (std::size_t place = 0; place < icons.size(); ++place) {
      if (icons[place].toolbar == toolbar.value) buttons.emplace_back(place, &icons[place]);
    }
    if (message == tb_buttoncount) return static_cast<std::int64_t>(buttons.size());
    if (message == tb_getbutton) {
      if (wparam >= buttons.size()) return 0;
      const auto& [place, icon] = buttons[wparam];
      if (icon->hang) return timed_out();
      std::vector<std::uint8_t> bytes(32, 0);
      put32(bytes, 4, command_of(*icon, place));
      bytes[8] = icon->button_hidden ? tbstate_hidden : 0;
      put64(bytes, 16, tray_records_base + place * tray_record_slot);
      return written(address, bytes) ? 1 : 0;
    }
    if (message == tb_getbuttontextw) {
      for (const auto& [place, icon] : buttons) {
        if (command_of(*icon, place) != wparam) continue;
        if (icon->hang) return timed_out();
        const std::u16string tip = core::utf8_to_utf16(icon->tip);
        if (address == 0) return static_cast<std::int64_t>(tip.size());
        std::vector<std::uint8_t> bytes((tip.size() + 1) * 2, 0);
        std::memcpy(bytes.data(), tip.data(), tip.size() * 2);
        written(address, bytes);
        return static_cast<std::int64_t>(tip.size());
      }
      return -1;
    }
    return 0;
  }

  // Writes an answer into reserved memory; one that does not fit is counted, as it would damage Explorer.
  bool written(std::uint64_t address, const std::vector<std::uint8_t>& bytes) {
    if (m_space->write(address, bytes)) return true;
    (void)m_world->update(
        [](json::object& state) -> core::Result<void> { return count_in_world(state, "remote_overruns"); });
    return false;
  }

  std::shared_ptr<World> m_world;
  Windows& m_windows;
  std::shared_ptr<RemoteSpace> m_space = std::make_shared<RemoteSpace>();
  ClaimedNames m_host_classes;  // the classes of the hosts running now
};

}  // namespace

std::unique_ptr<NotifyArea> make_sim_notify_area(std::shared_ptr<World> world, Windows& windows) {
  return std::make_unique<SimNotifyArea>(std::move(world), windows);
}

}  // namespace orivane::platform::sim
