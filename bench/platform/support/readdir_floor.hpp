#pragma once
// The floor of every benchmark that lists folders: a bare readdir and lstat of each entry, the least any
// listing of the same folders can cost on this machine.

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <cstddef>
#include <filesystem>
#include <span>

namespace orivane::bench_support {

// Lists each host folder and lstats every entry; returns how many entries it saw.
inline std::size_t readdir_and_lstat(std::span<const std::filesystem::path> folders) {
  std::size_t seen = 0;
  for (const auto& folder : folders) {
    DIR* dir = ::opendir(folder.c_str());
    if (dir == nullptr) continue;
    const int fd = ::dirfd(dir);
    struct stat info {};
    while (const dirent* entry = ::readdir(dir)) {
      if (::fstatat(fd, entry->d_name, &info, AT_SYMLINK_NOFOLLOW) == 0) ++seen;
    }
    ::closedir(dir);
  }
  return seen;
}

}  // namespace orivane::bench_support
