#include "platform/sim/entries/world_entries.hpp"

#include <string>
#include <string_view>
#include <type_traits>

#include "core/json/find_keyed.hpp"
#include "core/json/json.hpp"
#include "platform/sim/host_error.hpp"
#include "platform/types.hpp"

namespace orivane::platform::sim {
namespace {

namespace json = boost::json;

// Reads one top-level key into its member; a missing key gives the member's initialiser.
template <auto Member>
core::Result<void> read_member(const json::object& state, std::string_view key, WorldEntries& out) {
  static const WorldEntries defaults{};
  if (!state.contains(key)) {
    out.*Member = defaults.*Member;
    return core::ok();
  }
  using Value = std::remove_cvref_t<decltype(out.*Member)>;
  auto read = read_world_entry<Value>(state, key);
  if (!read) return read.error();
  out.*Member = std::move(*read);
  return core::ok();
}

core::Result<void> read_registry(const json::object& state, std::string_view key, WorldEntries& out) {
  if (auto read = read_member<&WorldEntries::registry>(state, key, out); !read) return read;
  return check_registry(out.registry);
}

core::Result<void> read_attributes(const json::object& state, std::string_view key, WorldEntries& out) {
  if (auto read = read_member<&WorldEntries::attributes>(state, key, out); !read) return read;
  out.attribute_index = AttributeIndex(out.attributes);
  return core::ok();
}

struct EntryReader {
  std::string_view key;
  core::Result<void> (*read)(const json::object& state, std::string_view key, WorldEntries& out);
};

// Every top-level key with a typed entry, in the order their errors are reported.
constexpr EntryReader entry_readers[] = {
    {"drives", read_member<&WorldEntries::drives>},
    {"monitors", read_member<&WorldEntries::monitors>},
    {"gpu", read_member<&WorldEntries::gpu>},
    {"gpu_engines", read_member<&WorldEntries::gpu_engines>},
    {"registry", read_registry},
    {"known_folders", read_member<&WorldEntries::known_folders>},
    {"processes", read_member<&WorldEntries::processes>},
    {"failures", read_member<&WorldEntries::failures>},
    {"apps_folder", read_member<&WorldEntries::apps_folder>},
    {"wallpaper", read_member<&WorldEntries::wallpaper>},
    {"system_folder", read_member<&WorldEntries::system_folder>},
    {"elevation", read_member<&WorldEntries::elevation>},
    {"notification_state", read_member<&WorldEntries::notification_state>},
    {"appbar_state", read_member<&WorldEntries::appbar_state>},
    {"versions", read_member<&WorldEntries::versions>},
    {"pointer", read_member<&WorldEntries::pointer>},
    {"threads", read_member<&WorldEntries::threads>},
    {"hotkeys", read_member<&WorldEntries::hotkeys>},
    {"input", read_member<&WorldEntries::input>},
    {"version", read_member<&WorldEntries::version>},
    {"attributes", read_attributes},
    {"held_open", read_member<&WorldEntries::held_open>},
    {"recycle_bin", read_member<&WorldEntries::recycle_bin>},
    {"launches", read_member<&WorldEntries::launches>},
    {"menu_invocations", read_member<&WorldEntries::menu_invocations>},
    {"reveals", read_member<&WorldEntries::reveals>},
    {"properties_shown", read_member<&WorldEntries::properties_shown>},
    {"shell_notifications", read_member<&WorldEntries::shell_notifications>},
    {"windows", read_member<&WorldEntries::windows>},
    {"foreground", read_member<&WorldEntries::foreground>},
    {"next_handle", read_member<&WorldEntries::next_handle>},
    {"foreground_policy", read_member<&WorldEntries::foreground_policy>},
    {"show_takes_foreground", read_member<&WorldEntries::show_takes_foreground>},
    {"input_attachments", read_member<&WorldEntries::input_attachments>},
    {"sent_commands", read_member<&WorldEntries::sent_commands>},
    {"tray_icons", read_member<&WorldEntries::tray_icons>},
    {"context_menus", read_member<&WorldEntries::context_menus>},
    {"posted_messages", read_member<&WorldEntries::posted_messages>},
    {"copy_data", read_member<&WorldEntries::copy_data>},
    {"broadcasts", read_member<&WorldEntries::broadcasts>},
    {"remote_overruns", read_member<&WorldEntries::remote_overruns>},
    {"hung_calls", read_member<&WorldEntries::hung_calls>},
    {"posted_commands", read_member<&WorldEntries::posted_commands>},
};

bool same_value(const json::object& a, const json::object& b, std::string_view key) {
  const auto* before = a.if_contains(key);
  const auto* after = b.if_contains(key);
  if (before == nullptr || after == nullptr) return before == after;
  return *before == *after;
}

}  // namespace

core::Error world_entry_error(const core::Error& read) {
  return make_error(error_code::invalid_data, "world.json: " + read.message);
}

const FailureEntry* WorldEntries::failure(std::string_view operation) const {
  return core::json::find_keyed(failures, operation);
}

core::Result<WorldEntries> read_world_entries(const json::object& state) {
  WorldEntries out;
  for (const auto& entry : entry_readers) {
    if (!state.contains(entry.key)) continue;
    if (auto read = entry.read(state, entry.key, out); !read) return read.error();
  }
  return out;
}

core::Result<WorldEntries> reread_world_entries(const WorldEntries& entries, const json::object& before,
                                                const json::object& after) {
  WorldEntries out = entries;
  for (const auto& entry : entry_readers) {
    if (same_value(before, after, entry.key)) continue;
    if (auto read = entry.read(after, entry.key, out); !read) return read.error();
  }
  return out;
}

core::Result<void> count_in_world(boost::json::object& state, std::string_view key) {
  auto count = read_world_entry<std::uint64_t>(state, key);
  if (!count) return count.error();
  state[key] = core::json::write_value(*count + 1);
  return core::ok();
}

}  // namespace orivane::platform::sim
