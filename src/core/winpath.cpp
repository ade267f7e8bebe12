#include "core/winpath.hpp"

#include <algorithm>
#include <vector>

#include "core/text.hpp"

namespace orivane::core::winpath {
namespace {

// A plain backward loop: find_last_of searches its set once for every character, and every scanned entry asks.
std::size_t last_separator(std::string_view path) {
  for (std::size_t at = path.size(); at > 0; --at) {
    if (is_separator(path[at - 1])) return at - 1;
  }
  return std::string_view::npos;
}

std::size_t find_separator(std::string_view path, std::size_t from) {
  for (std::size_t at = from; at < path.size(); ++at) {
    if (is_separator(path[at])) return at;
  }
  return std::string_view::npos;
}

// UTF-16 units of a UTF-8 text: one per character, two for those beyond the basic plane (four-byte sequences).
std::size_t utf16_length(std::string_view text) {
  std::size_t units = 0;
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if ((byte & 0xC0) != 0x80) units += byte >= 0xF0 ? 2 : 1;
  }
  return units;
}

bool is_drive_root(std::string_view path) { return path.size() == 3 && drive_letter(path) && is_separator(path[2]); }

std::string_view without_trailing_separators(std::string_view path) {
  while (!path.empty() && is_separator(path.back())) path.remove_suffix(1);
  return path;
}

}  // namespace

bool is_separator(char c) { return c == '\\' || c == '/'; }

std::string join(std::string_view folder, std::string_view name) {
  std::string out;
  assign_join(out, folder, name);
  return out;
}

void assign_join(std::string& out, std::string_view folder, std::string_view name) {
  while (!name.empty() && is_separator(name.front())) name.remove_prefix(1);
  out.clear();
  out.reserve(folder.size() + 1 + name.size());  // one allocation: walks join a path for every folder they find
  out.append(folder);
  if (!out.empty() && !is_separator(out.back())) out.push_back('\\');
  out.append(name);
}

std::string_view file_name(std::string_view path) {
  const std::size_t at = last_separator(path);
  return at == std::string_view::npos ? path : path.substr(at + 1);
}

std::string parent(std::string_view path) {
  const std::string_view trimmed = without_trailing_separators(path);  // a view: every shortcut read asks
  if (is_drive_root(path) || trimmed.size() <= 2) return "";
  if (const std::size_t root = unc_root_length(trimmed); root != 0 && trimmed.size() <= root) return "";
  const std::size_t at = last_separator(trimmed);
  if (at == std::string_view::npos) return "";
  std::string folder(trimmed.substr(0, at));
  if (folder.size() == 2 && drive_letter(folder)) folder.push_back('\\');
  return folder;
}

std::string extension(std::string_view path) {
  // One backward walk that stops at the last dot or separator: an extension's dot lies near the end, and every
  // scanned entry asks.
  for (std::size_t at = path.size(); at > 0; --at) {
    const char c = path[at - 1];
    if (is_separator(c)) return "";
    if (c == '.') {
      const bool dot_begins_name = at == 1 || is_separator(path[at - 2]);
      return dot_begins_name ? "" : to_lower(path.substr(at));
    }
  }
  return "";
}

std::size_t unc_root_length(std::string_view path) {
  if (path.size() < 5 || !is_separator(path[0]) || !is_separator(path[1])) return 0;
  const std::size_t server_end = find_separator(path, 2);
  if (server_end == 2 || server_end == std::string_view::npos) return 0;
  const std::string_view server = path.substr(2, server_end - 2);
  if (server == "?" || server == ".") return 0;
  const std::size_t share_end = std::min(find_separator(path, server_end + 1), path.size());
  return share_end > server_end + 1 ? share_end : 0;
}

bool is_unc(std::string_view path) { return unc_root_length(path) != 0; }

std::string normalized_full_path(std::string_view path) {
  const bool on_drive = drive_letter(path) && (path.size() == 2 || is_separator(path[2]));
  const std::size_t root = on_drive ? 2 : unc_root_length(path);
  if (root == 0) return std::string(path);
  const bool ends_with_separator = path.size() > root && is_separator(path.back());
  std::vector<std::string_view> names;
  std::string_view rest = path.substr(root);
  while (!rest.empty()) {
    const std::size_t cut = std::min(find_separator(rest, 0), rest.size());
    std::string_view name = rest.substr(0, cut);
    const bool last = cut == rest.size();
    rest.remove_prefix(std::min(cut + 1, rest.size()));
    if (name.empty() || name == ".") continue;
    if (name == "..") {
      if (!names.empty()) names.pop_back();
      continue;
    }
    if (!last) {
      if (name.back() == '.') name.remove_suffix(1);
    } else {
      while (!name.empty() && (name.back() == '.' || name.back() == ' ')) name.remove_suffix(1);
    }
    names.push_back(name);
  }
  std::string out = to_backslashes(path.substr(0, root));
  if (on_drive || path.size() > root) out.push_back('\\');
  for (std::size_t i = 0; i < names.size(); ++i) {
    if (i > 0) out.push_back('\\');
    out += names[i];
  }
  if (ends_with_separator && !names.empty()) out.push_back('\\');
  return out;
}

std::string system_path_form(std::string_view path) {
  // Folders are limited to MAX_PATH less room for an 8.3 name and its dot (248 units with the end).
  constexpr std::size_t plain_limit = 247;
  if (utf16_length(path) <= plain_limit) return std::string(path);
  const std::size_t root = drive_letter(path) ? 2 : unc_root_length(path);
  if (root == 0) return std::string(path);  // not a full path: the system reads it as it is
  const std::string normalized = normalized_full_path(path);
  return root == 2 ? "\\\\?\\" + normalized : "\\\\?\\UNC" + normalized.substr(1);
}

std::optional<char> drive_letter(std::string_view path) {
  if (path.size() < 2 || path[1] != ':') return std::nullopt;
  const char c = path[0];
  if (c >= 'a' && c <= 'z') return static_cast<char>(c - 'a' + 'A');
  if (c >= 'A' && c <= 'Z') return c;
  return std::nullopt;
}

std::string drive_root(std::string_view path) {
  const auto letter = drive_letter(path);
  return letter ? std::string{*letter, ':', '\\'} : std::string();
}

std::string trim_trailing_separators(std::string_view path) {
  if (is_drive_root(path)) return std::string(path.substr(0, 2)) + "\\";
  return std::string(without_trailing_separators(path));
}

std::string to_backslashes(std::string_view path) {
  std::string out(path);
  for (char& c : out) {
    if (c == '/') c = '\\';
  }
  return out;
}

std::string path_id(std::string_view path) { return to_lower(path); }

void assign_path_id(std::string& id, std::string_view path) { assign_lower(id, path); }

bool has_uri_scheme(std::string_view text) {
  if (text.starts_with("::")) return true;
  const std::size_t colon = text.find(':');
  if (colon == std::string_view::npos || colon < 2) return false;
  for (const char c : text.substr(0, colon)) {
    const bool allowed =
        (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '+' || c == '.' || c == '-';
    if (!allowed) return false;
  }
  return true;
}

bool equal(std::string_view a, std::string_view b) {
  return to_lower(to_backslashes(a)) == to_lower(to_backslashes(b));
}

bool is_within(std::string_view path, std::string_view prefix) {
  const std::string p = to_lower(to_backslashes(trim_trailing_separators(path)));
  const std::string q = to_lower(to_backslashes(trim_trailing_separators(prefix)));
  if (p.size() < q.size() || p.compare(0, q.size(), q) != 0) return false;
  return p.size() == q.size() || q.back() == '\\' || p[q.size()] == '\\';
}

}  // namespace orivane::core::winpath
