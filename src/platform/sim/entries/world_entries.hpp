#pragma once
// The world file's entries as typed values, each kind read and written through its field table: the one path
// from an entry to JSON and back. The world reads them whenever it reads the state file and checks them before it
// writes one, so a malformed entry is an error naming the entry and key, never a default in its place.

#include <boost/json/object.hpp>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/json/json.hpp"
#include "core/result.hpp"
#include "platform/sim/entries/apps_folder_entry.hpp"
#include "platform/sim/entries/attribute_entry.hpp"
#include "platform/sim/entries/context_menu_entry.hpp"
#include "platform/sim/entries/drive_entry.hpp"
#include "platform/sim/entries/elevation_entry.hpp"
#include "platform/sim/entries/failure_entry.hpp"
#include "platform/sim/entries/foreground_entry.hpp"
#include "platform/sim/entries/gpu_entry.hpp"
#include "platform/sim/entries/hotkey_entry.hpp"
#include "platform/sim/entries/input_entry.hpp"
#include "platform/sim/entries/monitor_entry.hpp"
#include "platform/sim/entries/notify_record_entry.hpp"
#include "platform/sim/entries/pointer_entry.hpp"
#include "platform/sim/entries/record_entry.hpp"
#include "platform/sim/entries/registry_entry.hpp"
#include "platform/sim/entries/thread_entry.hpp"
#include "platform/sim/entries/tray_icon_entry.hpp"
#include "platform/sim/entries/version_entry.hpp"
#include "platform/sim/entries/window_entry.hpp"
#include "platform/windows.hpp"

namespace orivane::platform::sim {

struct WorldEntries {
  std::vector<DriveEntry> drives;
  std::vector<MonitorEntry> monitors;
  std::optional<GpuEntry> gpu;                     // absent: no graphics device
  std::optional<std::vector<double>> gpu_engines;  // absent: no 3D engine counter
  RegistryEntries registry;
  // "Desktop", "Profile", ... or "{GUID}" -> path.
  core::json::Keyed<std::string> known_folders;
  // "<pid>" -> image path of another program's process; null for one whose path cannot be read.
  core::json::Keyed<std::optional<std::string>> processes;
  core::json::Keyed<FailureEntry> failures;  // by operation
  std::vector<AppsFolderEntry> apps_folder;
  std::string wallpaper;
  std::string system_folder;  // empty: "C:\\Windows\\System32"
  ElevationEntry elevation;
  std::uint32_t notification_state = 5;  // accepting notifications
  std::uint32_t appbar_state = platform::appbar_state::always_on_top;
  core::json::Keyed<VersionEntry> versions;  // by lower-case path
  PointerEntry pointer;
  core::json::Keyed<ThreadEntry> threads;  // by thread id
  HotkeysEntry hotkeys;
  InputEntry input;
  std::uint32_t version = 1;  // of the state file's form
  AttributesEntry attributes;
  AttributeIndex attribute_index;  // made from `attributes` as they are read
  // Lower-case paths of entries another program holds open without letting them be deleted.
  std::vector<std::string> held_open;
  std::vector<RecycledEntry> recycle_bin;
  std::vector<LaunchEntry> launches;
  std::vector<MenuInvocationEntry> menu_invocations;
  std::vector<PathRecordEntry> reveals;
  std::vector<PathRecordEntry> properties_shown;
  std::uint64_t shell_notifications = 0;  // association changes announced to Explorer
  std::vector<WindowEntry> windows;       // in z-order, the top first
  std::uint64_t foreground = 0;           // a window handle, 0 for none
  std::uint64_t next_handle = 0x20000;
  ForegroundPolicy foreground_policy = ForegroundPolicy::allow;
  bool show_takes_foreground = false;  // a shown window takes the foreground, as the system may do
  std::vector<InputAttachmentEntry> input_attachments;
  std::vector<SentCommandEntry> sent_commands;
  std::vector<TrayIconEntry> tray_icons;
  ContextMenusEntry context_menus;
  std::vector<PostedMessageEntry> posted_messages;
  std::vector<CopyDataEntry> copy_data;
  core::json::Keyed<std::uint64_t> broadcasts;  // by registered message name
  std::uint64_t remote_overruns = 0;
  std::uint64_t hung_calls = 0;  // calls that began an injected hang
  std::vector<SentCommandEntry> posted_commands;

  // The failure injected into `operation`, if any.
  const FailureEntry* failure(std::string_view operation) const;
};

// A read error of an entry as the world reports it: "world.json: <entry>.<key>: ...".
core::Error world_entry_error(const core::Error& read);

// A missing key takes the member's initialiser (an empty list for most). Errors read "world.json: monitors[1].dpi:
// invalid type: ...".
core::Result<WorldEntries> read_world_entries(const boost::json::object& state);

// The entries of `after`, given those of `before` (`entries`): only the top-level keys whose values differ are read
// again, so a change of one entry costs the reading of that entry, not of the whole state. Fails as
// read_world_entries(after) would on a changed entry.
core::Result<WorldEntries> reread_world_entries(const WorldEntries& entries, const boost::json::object& before,
                                                const boost::json::object& after);

// One top-level entry of a state being changed, read the same way: a missing key gives `Value{}`.
template <typename Value>
core::Result<Value> read_world_entry(const boost::json::object& state, std::string_view key) {
  Value out{};
  const auto* value = state.if_contains(key);
  if (value == nullptr) return out;
  auto read = core::json::read_value_at<Value>(*value, key);
  if (!read) return world_entry_error(read.error());
  return std::move(*read);
}

// Appends one record to a record list of a state being changed, through the record's table; a list that does not
// read is its error, never replaced.
template <typename Entry>
core::Result<void> append_world_record(boost::json::object& state, std::string_view key, Entry entry) {
  auto list = read_world_entry<std::vector<Entry>>(state, key);
  if (!list) return list.error();
  list->push_back(std::move(entry));
  state[key] = core::json::write_value(*list);
  return core::ok();
}

// Adds one to a count of a state being changed; a count that does not read is its error, never restarted.
core::Result<void> count_in_world(boost::json::object& state, std::string_view key);

}  // namespace orivane::platform::sim
