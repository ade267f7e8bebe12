#include "platform/sim/entries/world_entries.hpp"

#include <string>
#include <string_view>

#include "core/json/find_keyed.hpp"
#include "core/json/json.hpp"
#include "platform/sim/host_error.hpp"
#include "platform/types.hpp"

namespace orivane::platform::sim {
namespace {

template <typename Value>
core::Result<void> read_key(const boost::json::object& state, std::string_view key, Value& out) {
  if (!state.contains(key)) return core::ok();
  auto read = read_world_entry<Value>(state, key);
  if (!read) return read.error();
  out = std::move(*read);
  return core::ok();
}

}  // namespace

core::Error world_entry_error(const core::Error& read) {
  return make_error(error_code::invalid_data, "world.json: " + read.message);
}

const FailureEntry* WorldEntries::failure(std::string_view operation) const {
  return core::json::find_keyed(failures, operation);
}

core::Result<WorldEntries> read_world_entries(const boost::json::object& state) {
  WorldEntries out;
  if (auto read = read_key(state, "drives", out.drives); !read) return read.error();
  if (auto read = read_key(state, "monitors", out.monitors); !read) return read.error();
  if (auto read = read_key(state, "gpu", out.gpu); !read) return read.error();
  if (auto read = read_key(state, "gpu_engines", out.gpu_engines); !read) return read.error();
  if (auto read = read_key(state, "registry", out.registry); !read) return read.error();
  if (auto checked = check_registry(out.registry); !checked) return checked.error();
  if (auto read = read_key(state, "known_folders", out.known_folders); !read) return read.error();
  if (auto read = read_key(state, "processes", out.processes); !read) return read.error();
  if (auto read = read_key(state, "failures", out.failures); !read) return read.error();
  if (auto read = read_key(state, "apps_folder", out.apps_folder); !read) return read.error();
  if (auto read = read_key(state, "wallpaper", out.wallpaper); !read) return read.error();
  if (auto read = read_key(state, "system_folder", out.system_folder); !read) return read.error();
  if (auto read = read_key(state, "elevation", out.elevation); !read) return read.error();
  if (auto read = read_key(state, "notification_state", out.notification_state); !read) return read.error();
  if (auto read = read_key(state, "appbar_state", out.appbar_state); !read) return read.error();
  if (auto read = read_key(state, "versions", out.versions); !read) return read.error();
  if (auto read = read_key(state, "pointer", out.pointer); !read) return read.error();
  if (auto read = read_key(state, "threads", out.threads); !read) return read.error();
  if (auto read = read_key(state, "hotkeys", out.hotkeys); !read) return read.error();
  if (auto read = read_key(state, "input", out.input); !read) return read.error();
  if (auto read = read_key(state, "version", out.version); !read) return read.error();
  if (auto read = read_key(state, "attributes", out.attributes); !read) return read.error();
  out.attribute_index = AttributeIndex(out.attributes);
  if (auto read = read_key(state, "recycle_bin", out.recycle_bin); !read) return read.error();
  if (auto read = read_key(state, "launches", out.launches); !read) return read.error();
  if (auto read = read_key(state, "menu_invocations", out.menu_invocations); !read) return read.error();
  if (auto read = read_key(state, "reveals", out.reveals); !read) return read.error();
  if (auto read = read_key(state, "properties_shown", out.properties_shown); !read) return read.error();
  if (auto read = read_key(state, "shell_notifications", out.shell_notifications); !read) return read.error();
  if (auto read = read_key(state, "windows", out.windows); !read) return read.error();
  if (auto read = read_key(state, "foreground", out.foreground); !read) return read.error();
  if (auto read = read_key(state, "next_handle", out.next_handle); !read) return read.error();
  if (auto read = read_key(state, "foreground_policy", out.foreground_policy); !read) return read.error();
  if (auto read = read_key(state, "show_takes_foreground", out.show_takes_foreground); !read) return read.error();
  if (auto read = read_key(state, "input_attachments", out.input_attachments); !read) return read.error();
  if (auto read = read_key(state, "sent_commands", out.sent_commands); !read) return read.error();
  if (auto read = read_key(state, "tray_icons", out.tray_icons); !read) return read.error();
  if (auto read = read_key(state, "context_menus", out.context_menus); !read) return read.error();
  if (auto read = read_key(state, "posted_messages", out.posted_messages); !read) return read.error();
  if (auto read = read_key(state, "copy_data", out.copy_data); !read) return read.error();
  if (auto read = read_key(state, "broadcasts", out.broadcasts); !read) return read.error();
  if (auto read = read_key(state, "remote_overruns", out.remote_overruns); !read) return read.error();
  if (auto read = read_key(state, "posted_commands", out.posted_commands); !read) return read.error();
  return out;
}

core::Result<void> count_in_world(boost::json::object& state, std::string_view key) {
  auto count = read_world_entry<std::uint64_t>(state, key);
  if (!count) return count.error();
  state[key] = core::json::write_value(*count + 1);
  return core::ok();
}

}  // namespace orivane::platform::sim
