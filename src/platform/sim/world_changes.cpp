#include "platform/sim/world_changes.hpp"

#include <poll.h>
#include <sys/eventfd.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdint>
#include <string_view>

#include "platform/sim/world.hpp"

namespace orivane::platform::sim {

WorldChanges::WorldChanges(const std::filesystem::path& root)
    : m_fd(::inotify_init1(IN_CLOEXEC | IN_NONBLOCK)), m_stop_fd(::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)) {
  // A folder that cannot be watched (gone, or the system's limit of watches reached) leaves polling: a watch that
  // never fires would leave every waiter asleep for good.
  if (m_fd >= 0 && ::inotify_add_watch(m_fd, root.c_str(), IN_MOVED_TO | IN_CLOSE_WRITE) < 0) {
    ::close(m_fd);
    m_fd = -1;
  }
}

WorldChanges::~WorldChanges() {
  if (m_fd >= 0) ::close(m_fd);
  if (m_stop_fd >= 0) ::close(m_stop_fd);
}

bool WorldChanges::wait(std::chrono::milliseconds timeout) {
  // Without inotify every wait counts as a change, so callers fall back to polling.
  if (m_fd < 0) {
    ::usleep(static_cast<useconds_t>(timeout.count() * 1000));
    return true;
  }
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  for (;;) {
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    pollfd fd{m_fd, POLLIN, 0};
    if (left.count() <= 0 || ::poll(&fd, 1, static_cast<int>(left.count())) <= 0) return false;
    if (drain_names_state_file()) return true;
  }
}

bool WorldChanges::wait(core::StopToken stop, int also) {
  // Without inotify or an eventfd the caller can only poll: every short wait counts as a change.
  if (m_fd < 0 || m_stop_fd < 0) return !stop.stop_requested() && wait(std::chrono::milliseconds(50));
  const core::StopCallback wake(stop, [this] {
    const std::uint64_t one = 1;
    (void)::write(m_stop_fd, &one, sizeof one);
  });
  for (;;) {
    if (stop.stop_requested()) return false;
    std::array<pollfd, 3> fds{{{m_stop_fd, POLLIN, 0}, {m_fd, POLLIN, 0}, {also, POLLIN, 0}}};
    if (::poll(fds.data(), also >= 0 ? 3 : 2, -1) < 0) {
      if (errno == EINTR) continue;
      return wait(std::chrono::milliseconds(50));  // a failing poll leaves only polling
    }
    if (fds[0].revents != 0) {
      std::uint64_t count = 0;
      (void)::read(m_stop_fd, &count, sizeof count);  // an earlier wait's stop may have left it set
      continue;
    }
    if (also >= 0 && fds[2].revents != 0) return true;
    if (fds[1].revents != 0 && drain_names_state_file()) return true;
  }
}

bool WorldChanges::drain_names_state_file() {
  bool named = false;
  alignas(inotify_event) char buffer[4096];
  ssize_t got = 0;
  while ((got = ::read(m_fd, buffer, sizeof buffer)) > 0) {
    for (ssize_t at = 0; at < got;) {
      const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
      if (event->len > 0 && std::string_view(event->name) == World::state_file_name) named = true;
      at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
    }
  }
  return named;
}

}  // namespace orivane::platform::sim
