#include "spaces/folder_path.hpp"

#include <algorithm>

#include "core/text.hpp"

namespace orivane::spaces {
namespace {

bool is_ascii_letter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

std::string_view trim_quotes(std::string_view text) {
  while (!text.empty() && text.front() == '"') text.remove_prefix(1);
  while (!text.empty() && text.back() == '"') text.remove_suffix(1);
  return text;
}

// Characters Windows never allows inside a path component.
bool is_forbidden_in_name(char c) {
  return static_cast<unsigned char>(c) < 0x20 || c == '<' || c == '>' || c == ':' || c == '"' || c == '|' || c == '?' ||
         c == '*' || c == '/';
}

bool components_are_plain(std::string_view rest) {
  while (!rest.empty()) {
    const std::size_t end = std::min(rest.find('\\'), rest.size());
    const std::string_view part = rest.substr(0, end);
    if (part.empty() || part == "." || part == ".." || std::any_of(part.begin(), part.end(), is_forbidden_in_name)) {
      return false;
    }
    rest.remove_prefix(std::min(rest.size(), end + 1));
  }
  return true;
}

}  // namespace

std::string normalize_folder_path(std::string_view text) {
  std::string out(core::trim(trim_quotes(core::trim(text))));
  std::replace(out.begin(), out.end(), '/', '\\');
  if (out.size() >= 4) {
    while (out.size() > 3 && out.back() == '\\') out.pop_back();
  } else if (out.size() == 2 && out[1] == ':') {
    out.push_back('\\');
  }
  return out;
}

bool same_folder(std::string_view a, std::string_view b) {
  return core::equals_ignore_ascii_case(normalize_folder_path(a), normalize_folder_path(b));
}

bool is_drive_folder(std::string_view path) {
  if (path.size() < 3 || !is_ascii_letter(path[0]) || path[1] != ':' || path[2] != '\\') return false;
  return components_are_plain(path.substr(3));
}

bool is_drive_root(std::string_view path) { return path.size() == 3 && is_drive_folder(path); }

bool is_restorable_desktop(std::string_view path) {
  const std::string normalized = normalize_folder_path(path);
  if (is_drive_folder(normalized)) return true;
  return normalized.size() > 2 && normalized.starts_with("\\\\") && normalized[2] != '\\' && normalized[2] != '?' &&
         normalized[2] != '.';
}

}  // namespace orivane::spaces
