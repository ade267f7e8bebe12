#pragma once
// An exclusive flock on a host file, the stand-in for Windows' named mutexes and files opened without sharing:
// released when its holder ends or the process does, and never passed to a child (the descriptor closes on exec).

#include <filesystem>
#include <memory>

#include "core/result.hpp"

namespace orivane::platform::sim {

// The open, locked descriptor; closing it releases the lock.
class HostFileLock {
 public:
  explicit HostFileLock(int fd) : m_fd(fd) {}
  HostFileLock(const HostFileLock&) = delete;
  HostFileLock& operator=(const HostFileLock&) = delete;
  ~HostFileLock();

 private:
  int m_fd;
};

// Opens `file` (made when missing) and locks it; fails with `busy` while another open descriptor holds it (one of
// this process included), else with the host's error.
core::Result<std::unique_ptr<HostFileLock>> lock_host_file(const std::filesystem::path& file, core::Error busy);

// A service's held value that is nothing but such a lock (a named mutex, a held lock file).
template <typename Held>
class HeldHostFile final : public Held {
 public:
  explicit HeldHostFile(std::unique_ptr<HostFileLock> lock) : m_lock(std::move(lock)) {}

 private:
  std::unique_ptr<HostFileLock> m_lock;
};

template <typename Held>
core::Result<std::unique_ptr<Held>> hold_host_file(const std::filesystem::path& file, core::Error busy) {
  auto lock = lock_host_file(file, std::move(busy));
  if (!lock) return lock.error();
  return std::unique_ptr<Held>(std::make_unique<HeldHostFile<Held>>(std::move(*lock)));
}

}  // namespace orivane::platform::sim
