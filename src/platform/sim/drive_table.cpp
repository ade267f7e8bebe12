#include "platform/sim/drive_table.hpp"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <memory>

#include "core/text.hpp"
#include "core/winpath.hpp"
#include "platform/sim/host_error.hpp"
#include "platform/types.hpp"

namespace orivane::platform::sim {
namespace {

DriveKind kind_from_text(std::string_view text) {
  if (text == "fixed") return DriveKind::fixed;
  if (text == "removable") return DriveKind::removable;
  if (text == "optical") return DriveKind::optical;
  if (text == "network") return DriveKind::network;
  return DriveKind::other;
}

bool ascii_only(std::string_view text) {
  for (const char c : text) {
    if (static_cast<unsigned char>(c) >= 0x80) return false;
  }
  return true;
}

bool same_name_ignoring_case(std::string_view a, std::string_view b) {
  if (ascii_only(a) && ascii_only(b)) {
    return core::equals_ignore_ascii_case(a, b);
  }
  return core::equals_ignore_case(a, b);
}

// The stored name in `folder` that equals `name` when letter case is ignored.
std::optional<std::string> find_ignoring_case(const std::string& folder, std::string_view name) {
  std::unique_ptr<DIR, int (*)(DIR*)> dir(::opendir(folder.c_str()), ::closedir);
  if (!dir) return std::nullopt;
  while (const dirent* entry = ::readdir(dir.get())) {
    const std::string_view stored = entry->d_name;
    if (stored == "." || stored == "..") continue;
    if (same_name_ignoring_case(stored, name)) return std::string(stored);
  }
  return std::nullopt;
}

std::optional<std::string> real_path(const std::string& path) {
  std::unique_ptr<char, void (*)(void*)> resolved(::realpath(path.c_str(), nullptr), std::free);
  if (!resolved) return std::nullopt;
  return std::string(resolved.get());
}

bool host_within(const std::string& path, const std::string& folder) {
  if (folder == "/") return true;
  return path == folder ||
         (path.size() > folder.size() && path.compare(0, folder.size(), folder) == 0 && path[folder.size()] == '/');
}

std::string host_parent(const std::string& path) {
  const auto slash = path.rfind('/');
  if (slash == std::string::npos || slash == 0) return "/";
  return path.substr(0, slash);
}

// The real path of the deepest existing ancestor-or-self of `path`.
std::optional<std::string> real_existing_prefix(std::string path) {
  for (;;) {
    if (auto real = real_path(path)) return real;
    if (errno == ELOOP) return std::nullopt;
    if (path == "/") return std::nullopt;
    path = host_parent(path);
  }
}

// Where the keys of a drive's folders in ResolvedFolders begin; the components follow, each after a "\\".
std::string folder_key_start(const Drive& drive) { return drive.folder + '|' + drive.letter; }

}  // namespace

bool has_invalid_character(std::string_view name) {
  // A table, not a switch: every component of every folder a walk opens passes through here.
  static constexpr auto invalid = [] {
    std::array<bool, 256> table{};
    for (int c = 0; c < 0x20; ++c) table[c] = true;
    for (const unsigned char c : std::string_view("<>:\"|?*")) table[c] = true;
    return table;
  }();
  return std::any_of(name.begin(), name.end(), [](char c) { return invalid[static_cast<unsigned char>(c)]; });
}

bool is_plain_component(std::string_view name) {
  return !name.empty() && name != "." && name != ".." && name.find('/') == std::string_view::npos &&
         !has_invalid_character(name);
}

std::optional<std::string> plain_folder_key(const Drive& drive, std::string_view windows_folder) {
  std::string key = folder_key_start(drive);
  const std::size_t start = key.size();
  if (!each_plain_component(windows_folder, [&key](std::string_view part) { (key += '\\') += part; }) ||
      key.size() == start) {
    return std::nullopt;
  }
  return key;
}

DriveTable::DriveTable(const std::vector<DriveEntry>& entries, const std::filesystem::path& root) {
  for (const auto& entry : entries) {
    const auto letter = core::winpath::drive_letter(entry.letter + ":");
    const std::filesystem::path folder = entry.folder;
    if (!letter || folder.empty() || find(*letter) != nullptr) continue;
    std::string host = (folder.is_absolute() ? folder : root / folder).lexically_normal().string();
    while (host.size() > 1 && host.back() == '/') host.pop_back();
    m_drives.push_back({*letter, std::move(host), kind_from_text(entry.kind), entry.label, entry.medium, entry.total,
                        entry.free, entry.recycle_bin});
  }
  std::sort(m_drives.begin(), m_drives.end(), [](const Drive& a, const Drive& b) { return a.letter < b.letter; });
}

const Drive* DriveTable::find(char letter) const {
  for (const auto& drive : m_drives) {
    if (drive.letter == letter) return &drive;
  }
  return nullptr;
}

std::optional<std::string> DriveTable::to_windows(const std::string& host_path) const {
  const Drive* best = nullptr;
  std::string best_folder;
  for (const auto& drive : m_drives) {
    const std::string folder = real_path(drive.folder).value_or(drive.folder);
    if (!host_within(host_path, folder)) continue;
    if (best == nullptr || folder.size() > best_folder.size()) {
      best = &drive;
      best_folder = folder;
    }
  }
  if (best == nullptr) return std::nullopt;
  std::string rest =
      best_folder == "/" ? host_path.substr(1) : host_path.substr(std::min(host_path.size(), best_folder.size() + 1));
  return core::winpath::join(std::string{best->letter, ':', '\\'}, core::winpath::to_backslashes(rest));
}

std::string ResolvedPath::parent_host() const { return host_parent(host); }

core::Result<ResolvedPath> resolve_path(const DriveTable& table, std::string_view windows_path,
                                        ResolvedFolders* folders) {
  const std::string text = core::winpath::to_backslashes(windows_path);
  const auto letter = core::winpath::drive_letter(text);
  if (!letter || (text.size() > 2 && text[2] != '\\')) {
    return make_error(error_code::path_not_found, "not a path on a drive: " + text);
  }
  const Drive* drive = table.find(*letter);
  if (drive == nullptr) return make_error(error_code::path_not_found, std::string("no drive ") + *letter + ":");

  std::vector<std::string_view> components;
  std::string_view rest = std::string_view(text).substr(std::min<std::size_t>(3, text.size()));
  while (!rest.empty()) {
    const auto cut = rest.find('\\');
    const std::string_view part = rest.substr(0, cut);
    rest = cut == std::string_view::npos ? std::string_view() : rest.substr(cut + 1);
    if (part.empty() || part == ".") continue;
    if (part == "..") {
      if (!components.empty()) components.pop_back();
      continue;
    }
    if (has_invalid_character(part)) {
      return make_error(error_code::invalid_name, "invalid characters in the name: " + std::string(part));
    }
    components.push_back(part);
  }

  ResolvedPath out;
  out.drive = *drive;
  out.host = drive->folder == "/" ? std::string() : drive->folder;
  out.windows = std::string{*letter, ':', '\\'};
  bool found = true;
  bool link_free = true;  // components that do not exist cannot be links
  std::size_t first = 0;
  std::string folder_key;
  std::shared_ptr<const Descriptor> folder_handle;  // of the known folder, when it is held open
  if (folders != nullptr && components.size() > 1) {
    folder_key = folder_key_start(*drive);
    for (std::size_t i = 0; i + 1 < components.size(); ++i) (folder_key += '\\') += components[i];
    if (const auto known = folders->find(folder_key); known != folders->end()) {
      out.windows = known->second.windows;
      out.host = known->second.host;
      link_free = known->second.link_free;
      folder_handle = known->second.handle;
      first = components.size() - 1;
    }
  }
  struct stat info {};
  for (std::size_t i = first; i < components.size(); ++i) {
    if (i + 1 == components.size()) {
      out.link_free_to_parent = link_free;
      if (!folder_key.empty() && first == 0 && found)
        folders->emplace(folder_key, ResolvedFolder{out.windows, out.host, link_free});
    }
    std::string name(components[i]);
    if (found) {
      bool seen = folder_handle ? ::fstatat(folder_handle->get(), name.c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0
                                : ::lstat((out.host + "/" + name).c_str(), &info) == 0;
      if (!seen) {
        const std::string folder = out.host.empty() ? "/" : out.host;
        if (auto stored = find_ignoring_case(folder, name)) {
          name = std::move(*stored);
          seen = ::lstat((out.host + "/" + name).c_str(), &info) == 0;
          link_free = link_free && seen;
        } else {
          found = false;
        }
      }
      if (seen && S_ISLNK(info.st_mode)) link_free = false;
    }
    out.host.push_back('/');
    out.host.append(name);
    out.windows = core::winpath::join(out.windows, name);
  }
  if (components.empty()) out.link_free_to_parent = true;
  if (out.host.empty()) out.host.push_back('/');
  out.exists = found;
  out.link_free = link_free;
  return out;
}

core::Result<void> check_inside_drive(const ResolvedPath& path, FollowLinks follow, DriveFolder drive) {
  if (path.drive.folder == "/") return core::ok();
  // Without links below the drive's folder the real path is the drive's real folder plus the same names.
  if (follow == FollowLinks::final_component ? path.link_free : path.link_free_to_parent) {
    if (drive == DriveFolder::known_present) return core::ok();
    struct stat info {};
    if (::stat(path.drive.folder.c_str(), &info) != 0) {
      return make_error(error_code::path_not_found, "the drive's folder is missing");
    }
    return core::ok();
  }
  const auto drive_folder = real_path(path.drive.folder);
  if (!drive_folder) return make_error(error_code::path_not_found, "the drive's folder is missing");
  const std::string start = follow == FollowLinks::final_component ? path.host : path.parent_host();
  const auto real = real_existing_prefix(start);
  if (!real || !host_within(*real, *drive_folder)) {
    return make_error(error_code::cant_resolve_filename, "the path leads out of its drive: " + path.windows);
  }
  return core::ok();
}

std::string windows_path_from_outside(std::string_view text) {
  if (core::winpath::drive_letter(text)) return core::winpath::to_backslashes(text);
  std::string host(text);
  if (host.empty() || host.front() != '/') {
    char buffer[PATH_MAX];
    const std::string cwd = ::getcwd(buffer, sizeof buffer) != nullptr ? buffer : "/";
    host = cwd + "/" + host;
  }
  host = std::filesystem::path(host).lexically_normal().string();
  while (host.size() > 1 && host.back() == '/') host.pop_back();
  return std::string(1, outside_drive_letter) + ":\\" + core::winpath::to_backslashes(host.substr(1));
}

}  // namespace orivane::platform::sim
