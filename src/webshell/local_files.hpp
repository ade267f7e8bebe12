#pragma once
// The local-file scheme: pages load files the native side wrote (icons, the blurred wallpaper, fence
// images) by path, but only from inside the allowed folders. The real path is resolved first, so ".."
// and links that lead out of a folder are refused.
// The scope works on host paths; the application shell turns a page's path into one first
// (`ShellOptions::local_path_to_host`, through the platform).

#include <filesystem>
#include <string_view>
#include <vector>

#include "core/result.hpp"

namespace orivane::webshell {

// True when a component of the path text, split at "/" and "\\", is "..".
bool has_parent_step_text(std::string_view path);

class LocalFileScope {
 public:
  explicit LocalFileScope(std::vector<std::filesystem::path> roots = {});

  void add_root(std::filesystem::path root);
  // The real file behind a requested path. Error code 403: outside the scope; 404: no such file.
  core::Result<std::filesystem::path> resolve(std::string_view requested) const;

 private:
  std::vector<std::filesystem::path> m_roots;
};

}  // namespace orivane::webshell
