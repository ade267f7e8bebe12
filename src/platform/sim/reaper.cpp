#include "platform/sim/reaper.hpp"

#include <poll.h>
#include <sys/eventfd.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>

namespace orivane::platform::sim {

Reaper::Reaper() : m_wake_fd(::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)) {}

Reaper::~Reaper() {
  if (m_thread.joinable()) {
    const std::uint64_t stop = 1ull << 62;  // any value above what adopt() adds
    (void)::write(m_wake_fd, &stop, sizeof stop);
    m_thread.join();
  }
  for (const auto& [pid, pidfd] : m_children) {
    ::waitpid(pid, nullptr, WNOHANG);
    ::close(pidfd);
  }
  ::close(m_wake_fd);
}

void Reaper::adopt(pid_t pid, int pidfd) {
  {
    std::lock_guard guard(m_lock);
    m_children.emplace_back(pid, pidfd);
    if (!m_thread.joinable()) m_thread = core::NamedThread("child-reaper", [this] { run(); });
  }
  const std::uint64_t one = 1;
  (void)::write(m_wake_fd, &one, sizeof one);
}

void Reaper::run() {
  for (;;) {
    std::vector<pollfd> fds{{m_wake_fd, POLLIN, 0}};
    {
      std::lock_guard guard(m_lock);
      for (const auto& child : m_children) fds.push_back({child.second, POLLIN, 0});
    }
    if (::poll(fds.data(), fds.size(), -1) < 0 && errno != EINTR) return;
    if (fds[0].revents & POLLIN) {
      std::uint64_t count = 0;
      if (::read(m_wake_fd, &count, sizeof count) == sizeof count && count >= (1ull << 62)) return;
    }
    std::lock_guard guard(m_lock);
    for (auto it = m_children.begin(); it != m_children.end();) {
      if (::waitpid(it->first, nullptr, WNOHANG) != 0) {
        ::close(it->second);
        it = m_children.erase(it);
      } else {
        ++it;
      }
    }
  }
}

}  // namespace orivane::platform::sim
