/*
 * Serves shell requests from three sources: files reached through the file layer, tables in the
 * world, and the host's environment. A request that opens, reveals or starts something is first
 * checked, then, where it names a host program, really started, and only then recorded in the
 * world, so a refused or failed request leaves no record. Queries read the world's entries at the
 * time of the call. Several methods first ask the world for an injected failure and return it
 * before doing anything else.
 */
#include "platform/sim/sim_shell.hpp"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>

#include "core/text.hpp"
#include "core/winpath.hpp"
#include "platform/sim/command_line.hpp"
#include "platform/sim/host_error.hpp"
#include "platform/sim/item_picture.hpp"
#include "platform/sim/shell_link.hpp"
#include "platform/types.hpp"

namespace orivane::platform::sim {
namespace {

namespace json = boost::json;

// The regular file test is needed besides the execute permission, because a folder can carry that
// permission too. Links are followed, so a link to a program counts.
bool host_program(const std::string& host) {
  struct stat info {};
  return ::stat(host.c_str(), &info) == 0 && S_ISREG(info.st_mode) && ::access(host.c_str(), X_OK) == 0;
}

// Empty parts are dropped: "/usr/bin::/bin" yields "/usr/bin" and "/bin". An unset PATH yields an
// empty list.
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
  // The first match in PATH order wins, and a file there that is not executable does not end the
  // search.
  for (const auto& folder : host_search_path()) {
    const std::string candidate = folder + "/" + std::string(name);
    if (host_program(candidate)) return candidate;
  }
  return std::nullopt;
}

}  // namespace

// A path with a drive letter must exist and is started if it is a host program; a bare name must
// be found on the search path. Addresses with a scheme and explorer.exe start nothing and are just
// recorded, as is an existing document.
core::Result<void> SimShell::open(const ShellOpen& request) {
  if (auto failure = m_world->injected_failure("shell.open")) return *failure;
  const std::string& file = request.file;
  if (core::trim(file).empty()) return not_found_error();
  std::optional<std::string> program;  // a host program that serves the request
  std::string folder_host;
  // The folder is checked before the file, so a bad working folder is reported even when the file
  // is missing as well.
  if (!request.working_folder.empty()) {
    auto folder =
        m_files.host_path(request.working_folder, FollowLinks::final_component, SimFiles::Presence::must_exist);
    if (!folder) return make_error(error_code::path_not_found, "The system cannot find the path specified.");
    folder_host = folder->host;
  }
  if (core::winpath::drive_letter(file)) {
    auto target = m_files.host_path(file, FollowLinks::final_component, SimFiles::Presence::must_exist);
    // A link that cannot be resolved keeps its own error; other failures to resolve the file are
    // reported as not found.
    if (!target) return target.error().code == error_code::cant_resolve_filename ? target.error() : not_found_error();
    if (host_program(target->host)) program = target->host;
  } else if (!core::winpath::has_uri_scheme(file) && !core::equals_ignore_case(file, "explorer.exe")) {
    // Without a drive letter only a bare name is looked up, so "tools\\run" or "./run" is refused
    // and never resolved against a current folder.
    if (file.find_first_of("\\/") != std::string::npos) return not_found_error();
    program = find_host_program(file);
    if (!program) return not_found_error();
  }
  if (program) {
    // Starting comes before recording: when the start fails, the error goes back and "launches"
    // stays as it was.
    if (auto started = m_processes.spawn_detached(*program, split_command_line(request.parameters), folder_host);
        !started) {
      return started;
    }
  }
  return record("launches", LaunchEntry{file, request.parameters, request.working_folder, program.has_value(), {}});
}

// Explorer selects only an entry that is there: a missing one fails as the shell's parsing of it does.
core::Result<void> SimShell::reveal(std::string_view path) {
  // Links are followed up to the parent only, so it is the named entry itself that must exist, not
  // what it may point to.
  auto resolved = m_files.host_path(path, FollowLinks::up_to_parent, SimFiles::Presence::must_exist);
  if (!resolved) return resolved.error();
  return record("reveals", PathRecordEntry{std::string(path)});
}

core::Result<void> SimShell::show_properties(std::string_view path) {
  // Names starting with "::" skip the file check and are recorded as given.
  if (!path.starts_with("::")) {
    auto resolved = m_files.host_path(path, FollowLinks::up_to_parent, SimFiles::Presence::must_exist);
    if (!resolved) return resolved.error();
  }
  return record("properties_shown", PathRecordEntry{std::string(path)});
}

void SimShell::notify_association_changed() {
  // A lost notification only delays Explorer's redraw.
  (void)m_world->update(
      [](json::object& state) -> core::Result<void> { return count_in_world(state, "shell_notifications"); });
}

core::Result<ShortcutLink> SimShell::read_shortcut(std::string_view path) {
  auto bytes = m_files.read_file(path);
  if (!bytes) return bytes.error();
  return parse_shell_link(*bytes, path);
}

core::Result<void> SimShell::write_shortcut(std::string_view path, const ShortcutLink& link) {
  return m_files.write_file_atomic(path, serialize_shell_link(link), "");
}

// Builds the resource from the world's versions table, whose entries are found by path id. For an
// ordinary path the id comes from the resolved path, so a link finds the versions of its target; a
// held entry is looked up by the path as given.
core::Result<VersionResource> SimShell::version_resource(std::string_view path) {
  std::string id;
  if (m_files.names_held_entry(path)) {
    id = core::winpath::path_id(path);
  } else {
    auto resolved = m_files.host_path(path, FollowLinks::final_component, SimFiles::Presence::must_exist);
    if (!resolved) return resolved.error();
    id = core::winpath::path_id(resolved->windows);
  }
  const auto entries = m_world->entries();
  const auto entry = std::find_if(entries->versions.begin(), entries->versions.end(),
                                  [&](const auto& version) { return version.first == id; });
  // An existing file without a table entry gets this error, which keeps it apart from a file that
  // is missing.
  if (entry == entries->versions.end()) {
    return make_error(error_code::resource_type_not_found,
                      "The specified resource type cannot be found in the image file.");
  }
  // The resource holds 16-bit numbers while the world's are passed as 32-bit ones; usual values
  // such as language 1033 with code page 1200 fit unchanged.
  const auto translation = [](std::uint32_t language, std::uint32_t code_page) {
    return VersionTranslation{static_cast<std::uint16_t>(language), static_cast<std::uint16_t>(code_page)};
  };
  VersionResource out;
  for (const auto& [language, code_page] : entry->second.translations) {
    out.translations.push_back(translation(language, code_page));
  }
  for (const auto& table : entry->second.tables) {
    out.tables.push_back({translation(table.language, table.code_page), table.strings});
  }
  return out;
}

// The picture depends on kind, key and size. Shell entries are keyed by their lower-cased name,
// folders by nothing, programs by file name and other files by extension, so two ".txt" files look
// alike while two differently named programs have keys of their own.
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

// A failure of "shell.apps_folder" ends the listing after its `after` items.
AppsFolderListing SimShell::apps_folder() {
  const auto entries = m_world->entries();
  const FailureEntry* failure = entries->failure("shell.apps_folder");
  AppsFolderListing out;
  for (const auto& item : entries->apps_folder) {
    // With `after` at 2 and five items, two are listed before the loop stops. With fewer items
    // than `after` the full list comes back, still with the failure set below.
    if (failure != nullptr && out.items.size() >= failure->after) break;
    out.items.push_back({item.name, item.parsing});
  }
  if (failure != nullptr) out.failure = failure->error();
  return out;
}

std::vector<std::string> SimShell::search_path() {
  std::vector<std::string> out;
  // Uses the same list as the program lookup, so the order reported here is the order in which
  // open() searches.
  for (const auto& folder : host_search_path()) out.push_back(windows_path_from_outside(folder));
  return out;
}

std::optional<std::string> SimShell::executable_extensions() {
  // An unset variable gives no value, while one set to nothing gives an empty string, so callers
  // can tell the two apart.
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
  // The folder is copied out because the handle returned by entries() lasts only to the end of
  // this statement.
  const std::string folder = m_world->entries()->system_folder;
  return folder.empty() ? std::string("C:\\Windows\\System32") : folder;
}

// When the world requires elevation, nothing is started or recorded; the distinct error tells the
// caller that start_elevated() is the way to go on.
core::Result<void> SimShell::start_program(std::string_view path) {
  if (m_world->entries()->elevation.required) {
    return make_error(error_code::elevation_required, "The requested operation requires elevation.");
  }
  return start_recorded(path, false);
}

// Only a refusal by the user stops this start. Whether elevation is required is not looked at, so
// the launch is recorded as elevated either way.
core::Result<void> SimShell::start_elevated(std::string_view path) {
  if (m_world->entries()->elevation.declined) {
    return make_error(error_code::access_denied, "The operation was canceled by the user.");
  }
  return start_recorded(path, true);
}

core::Result<void> SimShell::start_recorded(std::string_view path, bool elevated) {
  auto target = m_files.host_path(path, FollowLinks::final_component, SimFiles::Presence::must_exist);
  if (!target) return target.error();
  // An existing file that is no host program is still recorded, with its started flag false. A
  // program is started without arguments or a working folder.
  const bool started = host_program(target->host);
  if (started) {
    if (auto spawned = m_processes.spawn_detached(target->host, {}, ""); !spawned) return spawned;
  }
  return record("launches", LaunchEntry{std::string(path), "", "", started, elevated});
}

core::Result<std::uint32_t> SimShell::user_notification_state() {
  if (auto failure = m_world->injected_failure("shell.notification_state")) return *failure;
  const std::uint32_t value = m_world->entries()->notification_state;
  // Values outside 1 to 7 in the world, such as 0 or 8, are reported as invalid data and not
  // passed on.
  if (value < 1 || value > 7) return make_error(error_code::invalid_data, "unknown notification state");
  return value;
}

}  // namespace orivane::platform::sim
