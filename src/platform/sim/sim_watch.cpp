/*
 * Reports folder changes through Linux inotify, with one background thread per watcher that calls
 * the subscriber's callback. make_watcher opens the inotify descriptor and an eventfd and hands
 * both to the watcher, which closes them when destroyed. The thread sleeps in poll on both:
 * inotify data becomes callbacks, and a write to the eventfd ends the loop. The methods watch and
 * unwatch run on their callers' threads and share with it, under a mutex, the map from watch
 * descriptors to folder paths.
 */
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <cerrno>
#include <map>
#include <mutex>

#include "core/thread.hpp"
#include "core/winpath.hpp"
#include "platform/sim/host_error.hpp"
#include "platform/sim/services.hpp"

namespace orivane::platform::sim {
namespace {

constexpr std::uint32_t watched_changes = IN_CREATE | IN_DELETE | IN_MODIFY | IN_ATTRIB | IN_CLOSE_WRITE |
                                          IN_MOVED_FROM | IN_MOVED_TO | IN_DELETE_SELF | IN_MOVE_SELF;

// The first matching test wins, so extra bits such as the directory flag do no harm. Attribute
// changes, writes and a close after writing match none of the tests and end as modified.
WatchChange change_of(std::uint32_t mask) {
  if (mask & IN_Q_OVERFLOW) return WatchChange::lost_events;
  if (mask & IN_CREATE) return WatchChange::created;
  if (mask & (IN_DELETE | IN_DELETE_SELF)) return WatchChange::removed;
  if (mask & IN_MOVED_FROM) return WatchChange::renamed_from;
  if (mask & (IN_MOVED_TO | IN_MOVE_SELF)) return WatchChange::renamed_to;
  return WatchChange::modified;
}

// One inotify instance and a thread ("folder-watch") that turns its events into WatchEvent values.
class InotifyWatcher final : public DirectoryWatcher {
 public:
  InotifyWatcher(SimFiles& files, int inotify_fd, int wake_fd, std::function<void(const WatchEvent&)> on_event)
      : m_files(files), m_inotify(inotify_fd), m_wake(wake_fd), m_on_event(std::move(on_event)) {
    m_thread = core::NamedThread("folder-watch", [this] { run(); });
  }

  ~InotifyWatcher() override {
    // The thread polls both descriptors, so it must have ended before they are closed.
    stop();
    ::close(m_inotify);
    ::close(m_wake);
  }

  core::Result<void> watch(std::string_view path) override {
    auto resolved = m_files.host_path(path, FollowLinks::final_component, SimFiles::Presence::must_exist);
    if (!resolved) return resolved.error();
    const int wd = ::inotify_add_watch(m_inotify, resolved->host.c_str(), watched_changes);
    if (wd < 0) return last_host_error();
    std::lock_guard guard(m_lock);
    // Events are reported under the caller's path, not the resolved host path. Watching the same
    // directory again yields the same descriptor, so the later spelling replaces the earlier one.
    m_paths[wd] = core::winpath::trim_trailing_separators(path);
    return core::ok();
  }

  core::Result<void> unwatch(std::string_view path) override {
    std::lock_guard guard(m_lock);
    for (auto it = m_paths.begin(); it != m_paths.end(); ++it) {
      if (core::winpath::equal(core::winpath::trim_trailing_separators(it->second),
                               core::winpath::trim_trailing_separators(path))) {
        ::inotify_rm_watch(m_inotify, it->first);
        m_paths.erase(it);
        return core::ok();
      }
    }
    return make_error(2, "the path is not watched: " + std::string(path));
  }

  void stop() override {
    if (!m_thread.joinable()) return;
    const std::uint64_t one = 1;
    (void)::write(m_wake, &one, sizeof one);
    m_thread.join();
  }

 private:
  void run() {
    alignas(inotify_event) char buffer[16384];
    for (;;) {
      pollfd fds[2] = {{m_inotify, POLLIN, 0}, {m_wake, POLLIN, 0}};
      if (::poll(fds, 2, -1) < 0) {
        if (errno == EINTR) continue;
        return;
      }
      if (fds[1].revents != 0) return;
      const ssize_t got = ::read(m_inotify, buffer, sizeof buffer);
      // The descriptor is non-blocking: a read with nothing to fetch gives -1 and the loop returns
      // to poll.
      if (got <= 0) continue;
      for (ssize_t at = 0; at < got;) {
        const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
        // Records vary in length: with a 16-byte header and a name field of 16 bytes, the next
        // record starts 32 bytes on.
        at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
        if (event->mask & IN_IGNORED) continue;
        std::string folder;
        {
          // The folder is copied under the lock, which is released before the callback, so a
          // callback can itself call watch or unwatch.
          std::lock_guard guard(m_lock);
          const auto found = m_paths.find(event->wd);
          // An overflow event carries descriptor -1, which has no folder; it still passes, with an
          // empty path, so that the subscriber learns events were lost.
          if (found == m_paths.end() && !(event->mask & IN_Q_OVERFLOW)) continue;
          if (found != m_paths.end()) folder = found->second;
        }
        const std::string path = event->len > 0 ? core::winpath::join(folder, event->name) : folder;
        m_on_event(WatchEvent{change_of(event->mask), path});
      }
    }
  }

  SimFiles& m_files;
  int m_inotify;
  int m_wake;
  std::function<void(const WatchEvent&)> m_on_event;
  std::mutex m_lock;
  std::map<int, std::string> m_paths;
  core::NamedThread m_thread;
};

class SimWatch final : public Watch {
 public:
  explicit SimWatch(SimFiles& files) : m_files(files) {}

  core::Result<std::unique_ptr<DirectoryWatcher>> make_watcher(
      std::function<void(const WatchEvent&)> on_event) override {
    const int inotify_fd = ::inotify_init1(IN_CLOEXEC | IN_NONBLOCK);
    if (inotify_fd < 0) return last_host_error();
    const int wake_fd = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    if (wake_fd < 0) {
      // The error is taken before close, which may overwrite errno.
      const auto error = last_host_error();
      ::close(inotify_fd);
      return error;
    }
    return std::unique_ptr<DirectoryWatcher>(
        std::make_unique<InotifyWatcher>(m_files, inotify_fd, wake_fd, std::move(on_event)));
  }

 private:
  SimFiles& m_files;
};

}  // namespace

std::unique_ptr<Watch> make_sim_watch(SimFiles& files) { return std::make_unique<SimWatch>(files); }

}  // namespace orivane::platform::sim
