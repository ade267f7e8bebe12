#include <gtest/gtest.h>

#include <condition_variable>
#include <mutex>
#include <vector>

#include "core/winpath.hpp"
#include "support/sim_world.hpp"

namespace orivane::platform {
namespace {

using namespace std::chrono_literals;
using testing::SimWorld;

// Collects events delivered on the watcher's thread.
class Events {
 public:
  void add(const WatchEvent& event) {
    std::lock_guard guard(m_lock);
    m_events.push_back(event);
    m_changed.notify_all();
  }
  // Waits (bounded) until an event names the path.
  bool wait_for(std::string_view path) {
    std::unique_lock guard(m_lock);
    return m_changed.wait_for(guard, 5s, [&] { return contains(path); });
  }
  bool seen(std::string_view path) {
    std::lock_guard guard(m_lock);
    return contains(path);
  }

 private:
  bool contains(std::string_view path) const {
    for (const auto& event : m_events) {
      if (core::winpath::equal(event.path, path)) return true;
    }
    return false;
  }
  std::mutex m_lock;
  std::condition_variable m_changed;
  std::vector<WatchEvent> m_events;
};

TEST(Watch, ReportsChangesDirectlyInWatchedFoldersOnly) {
  SimWorld sim;
  auto& files = sim.platform().files;
  Events events;
  auto watcher = sim.platform().watch.make_watcher([&](const WatchEvent& e) { events.add(e); });
  ASSERT_TRUE(watcher);
  const std::string desktop = SimWorld::desktop;
  ASSERT_TRUE(files.create_folder(desktop + "\\Sub"));
  ASSERT_TRUE((*watcher)->watch("c:\\users\\user\\DESKTOP"));

  ASSERT_TRUE(files.write_file(desktop + "\\Sub\\deep.txt", "d"));  // not direct: no event
  ASSERT_TRUE(files.write_file(desktop + "\\new.txt", "n"));
  EXPECT_TRUE(events.wait_for("c:\\users\\user\\DESKTOP\\new.txt"));
  EXPECT_FALSE(events.seen("c:\\users\\user\\DESKTOP\\Sub\\deep.txt"));
  ASSERT_TRUE(files.rename(desktop + "\\new.txt", desktop + "\\renamed.txt", ExistingTarget::fail));
  EXPECT_TRUE(events.wait_for("c:\\users\\user\\DESKTOP\\renamed.txt"));

  ASSERT_TRUE((*watcher)->unwatch("C:\\Users\\user\\Desktop"));
  EXPECT_FALSE((*watcher)->unwatch("C:\\Users\\user\\Desktop"));
  auto missing = (*watcher)->watch("C:\\Users\\user\\NoSuchFolder");
  EXPECT_FALSE(missing);
  (*watcher)->stop();
  (*watcher)->stop();  // a second stop is harmless
}

}  // namespace
}  // namespace orivane::platform
