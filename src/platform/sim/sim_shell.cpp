#include "platform/sim/sim_shell.hpp"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>

#include "core/text.hpp"
#include "core/winpath.hpp"
#include "platform/sim/command_line.hpp"
#include "platform/sim/drive_table.hpp"
#include "platform/sim/host_error.hpp"
#include "platform/sim/item_picture.hpp"
#include "platform/sim/shell_link.hpp"
#include "platform/types.hpp"

namespace orivane::platform::sim {
namespace {

namespace json = boost::json;

core::Error shell_not_found() {
  return make_error(error_code::file_not_found, "The system cannot find the file specified.");
}

bool host_program(const std::string& host) {
  struct stat info {};
  return ::stat(host.c_str(), &info) == 0 && S_ISREG(info.st_mode) && ::access(host.c_str(), X_OK) == 0;
}

std::vector<std::string> host_search_path() {
  std::vector<std::string> out;
  const char* path = std::getenv("PATH");
  std::string_view rest = path != nullptr ? path : "";
  while (!rest.empty()) {
    const auto cut = rest.find(':');
    if (const auto folder = rest.substr(0, cut); !folder.empty()) out.emplace_back(folder);
    rest = cut == std::string_view::npos ? std::string_view() : rest.substr(cut + 1);
  }
  return out;
}

// A bare program name found in a folder of the host's search path.
std::optional<std::string> find_host_program(std::string_view name) {
  for (const auto& folder : host_search_path()) {
    const std::string candidate = folder + "/" + std::string(name);
    if (host_program(candidate)) return candidate;
  }
  return std::nullopt;
}

}  // namespace

core::Result<void> SimShell::record(std::string_view list, json::object entry) {
  return m_world->update([&](json::object& state) -> core::Result<void> {
    json_array_slot(state, list).push_back(entry);
    return core::ok();
  });
}

core::Result<void> SimShell::open(const ShellOpen& request) {
  if (auto failure = m_world->injected_failure("shell.open")) return *failure;
  const std::string& file = request.file;
  if (core::trim(file).empty()) return shell_not_found();
  std::optional<std::string> program;  // a host program that serves the request
  std::string folder_host;
  if (!request.working_folder.empty()) {
    auto folder =
        m_files.host_path(request.working_folder, FollowLinks::final_component, SimFiles::Presence::must_exist);
    if (!folder) return make_error(error_code::path_not_found, "The system cannot find the path specified.");
    folder_host = folder->host;
  }
  if (core::winpath::drive_letter(file)) {
    auto target = m_files.host_path(file, FollowLinks::final_component, SimFiles::Presence::must_exist);
    if (!target) return target.error().code == error_code::cant_resolve_filename ? target.error() : shell_not_found();
    if (host_program(target->host)) program = target->host;
  } else if (!core::winpath::has_uri_scheme(file) && !core::equals_ignore_case(file, "explorer.exe")) {
    if (file.find_first_of("\\/") != std::string::npos) return shell_not_found();
    program = find_host_program(file);
    if (!program) return shell_not_found();
  }
  if (program) {
    if (auto started = m_processes.spawn_detached(*program, split_command_line(request.parameters), folder_host);
        !started) {
      return started;
    }
  }
  return record("launches", json::object{{"file", file},
                                         {"parameters", request.parameters},
                                         {"folder", request.working_folder},
                                         {"started", program.has_value()}});
}

core::Result<void> SimShell::reveal(std::string_view path) {
  auto resolved = resolve_path(*m_files.drive_table(), path);
  if (!resolved) return resolved.error();
  return record("reveals", json::object{{"path", path}});
}

core::Result<void> SimShell::show_properties(std::string_view path) {
  if (!path.starts_with("::")) {
    auto resolved = m_files.host_path(path, FollowLinks::up_to_parent, SimFiles::Presence::must_exist);
    if (!resolved) return resolved.error();
  }
  return record("properties_shown", json::object{{"path", path}});
}

void SimShell::notify_association_changed() {
  // A lost notification only delays Explorer's redraw.
  (void)m_world->update([](json::object& state) -> core::Result<void> {
    state["shell_notifications"] = json_int(state, "shell_notifications") + 1;
    return core::ok();
  });
}

core::Result<ShortcutLink> SimShell::read_shortcut(std::string_view path) {
  auto bytes = m_files.read_file(path);
  if (!bytes) return bytes.error();
  return parse_shell_link(*bytes, core::winpath::parent(path));
}

core::Result<void> SimShell::write_shortcut(std::string_view path, const ShortcutLink& link) {
  return m_files.write_file_atomic(path, serialize_shell_link(link), "");
}

// State layout: "versions": {"<lower-case path>": {"translations": [[1033, 1252]],
//   "tables": [{"language": 1033, "code_page": 1252, "strings": {"CompanyName": "..."}}]}}.
core::Result<VersionResource> SimShell::version_resource(std::string_view path) {
  auto resolved = m_files.host_path(path, FollowLinks::final_component, SimFiles::Presence::must_exist);
  if (!resolved) return resolved.error();
  const auto state = m_world->state();
  const auto* versions = json_object(*state, "versions");
  const auto* entry = versions != nullptr ? json_object(*versions, core::winpath::path_id(resolved->windows)) : nullptr;
  if (entry == nullptr) {
    return make_error(error_code::resource_type_not_found,
                      "The specified resource type cannot be found in the image file.");
  }
  const auto translation = [](const json::value& value) -> std::optional<VersionTranslation> {
    if (!value.is_array() || value.as_array().size() != 2 || !value.as_array()[0].is_int64() ||
        !value.as_array()[1].is_int64()) {
      return std::nullopt;
    }
    return VersionTranslation{static_cast<std::uint16_t>(value.as_array()[0].as_int64()),
                              static_cast<std::uint16_t>(value.as_array()[1].as_int64())};
  };
  VersionResource out;
  if (const auto* translations = json_array(*entry, "translations")) {
    for (const auto& value : *translations) {
      if (auto parsed = translation(value)) out.translations.push_back(*parsed);
    }
  }
  if (const auto* tables = json_array(*entry, "tables")) {
    for (const auto& value : *tables) {
      if (!value.is_object()) continue;
      const auto& table = value.as_object();
      VersionResource::StringTable parsed{{static_cast<std::uint16_t>(json_int(table, "language")),
                                           static_cast<std::uint16_t>(json_int(table, "code_page"))},
                                          {}};
      if (const auto* strings = json_object(table, "strings")) {
        for (const auto& [name, text] : *strings) {
          if (text.is_string()) parsed.strings[std::string(name)] = std::string(text.as_string());
        }
      }
      out.tables.push_back(std::move(parsed));
    }
  }
  return out;
}

core::Result<Bitmap> SimShell::item_icon(std::string_view path, std::uint32_t size) {
  if (size == 0 || size > 1024) return make_error(error_code::invalid_parameter, "unsupported icon size");
  if (path.starts_with("::")) return item_picture(PictureKind::shell_entry, core::to_lower(path), size);
  auto info = m_files.info(path);
  if (!info) return info.error();
  if (info->is_directory()) return item_picture(PictureKind::folder, "", size);
  // A program carries its own icon; every other file shows the one of its type.
  const auto type = core::winpath::extension(path);
  if (type == "exe") return item_picture(PictureKind::file, core::to_lower(core::winpath::file_name(path)), size);
  return item_picture(PictureKind::file, type, size);
}

// State layout: "apps_folder": [{"name": "display name", "parsing": "parsing name"}] in the shell's order (a
// missing or null name is one the shell cannot give); "failures": {"shell.apps_folder": {"code", "message",
// "after": n}} ends the listing with that failure after n items.
AppsFolderListing SimShell::apps_folder() {
  const auto state = m_world->state();
  const auto optional_text = [](const json::object& entry, std::string_view key) -> std::optional<std::string> {
    const auto* value = entry.if_contains(key);
    if (value == nullptr || !value->is_string()) return std::nullopt;
    return std::string(value->as_string());
  };
  AppsFolderListing out;
  std::optional<std::int64_t> fail_after;
  if (const auto* failures = json_object(*state, "failures")) {
    if (const auto* failure = json_object(*failures, "shell.apps_folder")) fail_after = json_int(*failure, "after");
  }
  if (const auto* items = json_array(*state, "apps_folder")) {
    for (const auto& value : *items) {
      if (fail_after && static_cast<std::int64_t>(out.items.size()) >= *fail_after) break;
      if (!value.is_object()) continue;
      out.items.push_back({optional_text(value.as_object(), "name"), optional_text(value.as_object(), "parsing")});
    }
  }
  if (fail_after) out.failure = m_world->injected_failure("shell.apps_folder");
  return out;
}

std::vector<std::string> SimShell::search_path() {
  std::vector<std::string> out;
  for (const auto& folder : host_search_path()) out.push_back(windows_path_from_outside(folder));
  return out;
}

std::optional<std::string> SimShell::executable_extensions() {
  const char* value = std::getenv("PATHEXT");
  if (value == nullptr) return std::nullopt;
  return std::string(value);
}

// World "notification_state" (absent: 5, accepting notifications); the failure "shell.notification_state".
// State layout: "system_folder": path (default "C:\\Windows\\System32"); "elevation": {"required": bool,
// "declined": bool}: whether a start needs consent and whether the user refuses it. Starts are recorded in
// "launches" with "elevated".
core::Result<std::string> SimShell::system_folder() {
  if (auto failure = m_world->injected_failure("shell.system_folder")) return *failure;
  const auto state = m_world->state();
  const std::string folder = json_text(*state, "system_folder");
  return folder.empty() ? std::string("C:\\Windows\\System32") : folder;
}

bool SimShell::elevation(std::string_view key) {
  const auto state = m_world->state();
  const auto* settings = json_object(*state, "elevation");
  return settings != nullptr && json_bool(*settings, key);
}

core::Result<void> SimShell::start_program(std::string_view path) {
  if (elevation("required")) {
    return make_error(error_code::elevation_required, "The requested operation requires elevation.");
  }
  return start_recorded(path, false);
}

core::Result<void> SimShell::start_elevated(std::string_view path) {
  if (elevation("declined")) {
    return make_error(error_code::access_denied, "The operation was canceled by the user.");
  }
  return start_recorded(path, true);
}

core::Result<void> SimShell::start_recorded(std::string_view path, bool elevated) {
  auto target = m_files.host_path(path, FollowLinks::final_component, SimFiles::Presence::must_exist);
  if (!target) return target.error();
  const bool started = host_program(target->host);
  if (started) {
    if (auto spawned = m_processes.spawn_detached(target->host, {}, ""); !spawned) return spawned;
  }
  return record(
      "launches",
      json::object{{"file", path}, {"parameters", ""}, {"folder", ""}, {"started", started}, {"elevated", elevated}});
}

core::Result<std::uint32_t> SimShell::user_notification_state() {
  if (auto failure = m_world->injected_failure("shell.notification_state")) return *failure;
  const auto state = m_world->state();
  const auto value = json_int(*state, "notification_state", 5);
  if (value < 1 || value > 7) return make_error(error_code::invalid_data, "unknown notification state");
  return static_cast<std::uint32_t>(value);
}

}  // namespace orivane::platform::sim
