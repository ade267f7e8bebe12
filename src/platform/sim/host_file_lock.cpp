#include "platform/sim/host_file_lock.hpp"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>

#include "platform/sim/host_error.hpp"

namespace orivane::platform::sim {

HostFileLock::~HostFileLock() { ::close(m_fd); }

core::Result<std::unique_ptr<HostFileLock>> lock_host_file(const std::filesystem::path& file, core::Error busy) {
  // Reading is all an flock needs: a read-only or immutable file is locked as well.
  const int fd = ::open(file.c_str(), O_RDONLY | O_CREAT | O_CLOEXEC, 0644);
  if (fd < 0) return last_host_error();
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    const int failure = errno;
    ::close(fd);
    if (failure == EWOULDBLOCK) return busy;
    return host_error(failure);
  }
  return std::make_unique<HostFileLock>(fd);
}

}  // namespace orivane::platform::sim
