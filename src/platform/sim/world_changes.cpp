#include "platform/sim/world_changes.hpp"

#include <poll.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <string_view>

#include "platform/sim/world.hpp"

namespace orivane::platform::sim {

WorldChanges::WorldChanges(const std::filesystem::path& root) : m_fd(::inotify_init1(IN_CLOEXEC | IN_NONBLOCK)) {
  if (m_fd >= 0) ::inotify_add_watch(m_fd, root.c_str(), IN_MOVED_TO | IN_CLOSE_WRITE);
}

WorldChanges::~WorldChanges() {
  if (m_fd >= 0) ::close(m_fd);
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
