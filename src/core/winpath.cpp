#include "core/winpath.hpp"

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
