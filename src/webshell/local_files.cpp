/*
 * Decides which file a requested path may reach, given a set of root folders. A path is judged
 * twice: by its text against the roots, then, with symbolic links followed, by where the file
 * really lies. Refusals for lying outside answer 403, and a missing or non-regular file inside
 * answers 404.
 */
#include "webshell/local_files.hpp"

#include <algorithm>
#include <optional>

namespace orivane::webshell {
namespace fs = std::filesystem;

namespace {

// A relative path is refused because its meaning would depend on the working directory.
std::optional<fs::path> to_host_path(std::string_view requested) {
  fs::path path(requested);
  if (!path.is_absolute()) return std::nullopt;
  return path;
}

// Must run before lexically_normal, which folds such steps away: "/data/link/../x" would become
// "/data/x", although the file system would go to the parent of the link's target.
bool has_parent_step(const fs::path& path) {
  return std::any_of(path.begin(), path.end(), [](const fs::path& part) { return part == ".."; });
}

// Compares whole path elements, not characters, so "/data2/a" does not lie within "/data". The
// root itself counts as within.
bool lies_within(const fs::path& path, const fs::path& root) {
  const auto [root_end, path_end] = std::mismatch(root.begin(), root.end(), path.begin(), path.end());
  return root_end == root.end();
}

// "/data/" and "/data" name one folder; the trailing empty element would break the prefix test.
fs::path normal_root(const fs::path& root) {
  // "/data/" still ends in an empty element after normalising, so parent_path turns it into
  // "/data"; "/" stays "/".
  fs::path normal = root.lexically_normal();
  return normal.has_filename() ? normal : normal.parent_path();
}

core::Error outside() { return core::Error{403, "path outside the allowed folders"}; }

}  // namespace

LocalFileScope::LocalFileScope(std::vector<fs::path> roots) {
  for (auto& root : roots) add_root(std::move(root));
}

void LocalFileScope::add_root(fs::path root) { m_roots.push_back(normal_root(root)); }

// Works on plain text and splits at both slash kinds on every platform, unlike fs::path. "a\..\b"
// gives the pieces "a", ".." and "b" and is caught; "a..b" is one piece and is not.
bool has_parent_step_text(std::string_view path) {
  std::size_t start = 0;
  while (start <= path.size()) {
    const std::size_t end = std::min(path.find_first_of("/\\", start), path.size());
    if (path.substr(start, end - start) == "..") return true;
    // After the last piece, end is the text's size, so start passes it and the loop stops.
    start = end + 1;
  }
  return false;
}

core::Result<fs::path> LocalFileScope::resolve(std::string_view requested) const {
  const auto host = to_host_path(requested);
  if (!host || has_parent_step(*host)) return outside();
  const fs::path lexical = host->lexically_normal();
  // Roots are resolved on every request: a folder may be created after start-up.
  std::vector<fs::path> real_roots;
  // A root that cannot be resolved, such as a folder not yet created, is left out and so admits
  // nothing.
  for (const auto& root : m_roots) {
    std::error_code error;
    fs::path real = fs::canonical(root, error);
    if (!error) real_roots.push_back(std::move(real));
  }
  const auto within_any = [&](const fs::path& path, const std::vector<fs::path>& roots) {
    return std::any_of(roots.begin(), roots.end(), [&](const fs::path& root) { return lies_within(path, root); });
  };
  // Either spelling of a root is accepted: with "/data" linked to "/mnt/d", both "/data/a" and
  // "/mnt/d/a" pass. Testing before the file is looked up gives an outside path 403 whether or not
  // it exists.
  if (!within_any(lexical, m_roots) && !within_any(lexical, real_roots)) return outside();
  std::error_code error;
  const fs::path real = fs::canonical(lexical, error);
  if (error) return core::Error{404, "no such file"};
  // Catches a link inside a root that leads out of it; only the resolved roots count here, since
  // real has no links left.
  if (!within_any(real, real_roots)) return outside();
  if (!fs::is_regular_file(real, error)) return core::Error{404, "no such file"};
  // The resolved path is returned, not the requested one, so the caller gets the path that was
  // checked.
  return real;
}

}  // namespace orivane::webshell
