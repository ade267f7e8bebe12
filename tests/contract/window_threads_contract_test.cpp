// Our windows and the threads that use them: any thread may make, change, read and destroy them, and quitting
// while another thread looks at them never hangs.
#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <future>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "contract/contract_world.hpp"
#include "core/result.hpp"
#include "core/stop.hpp"
#include "core/thread.hpp"
#include "platform/types.hpp"
#include "support/eventually.hpp"

namespace orivane::contract {
namespace {

using platform::Rect;
using platform::WindowHandle;
using testing_support::generous_deadline;

platform::NewWindow popup(std::string title, Rect rect) {
  return {.class_name = "OrivaneThreads", .title = std::move(title), .rect = rect, .visible = true};
}

WindowHandle made(core::Result<WindowHandle> window) {
  if (!window) throw std::runtime_error("cannot make a test window: " + window.error().message);
  return *window;
}

// A hung thread can never be joined, so a step that overruns the deadline ends the test program with a failure
// instead of leaving it hanging.
class HangGuard {
 public:
  explicit HangGuard(std::string step)
      : m_thread([this, step = std::move(step)] {
          std::unique_lock guard(m_lock);
          if (!m_changed.wait_for(guard, generous_deadline, [this] { return m_done; })) {
            std::fprintf(stderr, "hung: %s did not finish within the deadline\n", step.c_str());
            std::fflush(stderr);
            std::_Exit(EXIT_FAILURE);
          }
        }) {}
  ~HangGuard() {
    {
      std::lock_guard guard(m_lock);
      m_done = true;
    }
    m_changed.notify_all();
    m_thread.join();
  }
  HangGuard(const HangGuard&) = delete;
  HangGuard& operator=(const HangGuard&) = delete;

 private:
  std::mutex m_lock;
  std::condition_variable m_changed;
  bool m_done = false;
  std::thread m_thread;
};

// Counts the passes a watching thread finished, so the quit can come while it is busy with the next ones.
class PassCount {
 public:
  void add() {
    std::lock_guard guard(m_lock);
    ++m_count;
    m_changed.notify_all();
  }
  void wait_for_first() {
    std::unique_lock guard(m_lock);
    m_changed.wait(guard, [this] { return m_count > 0; });
  }

 private:
  std::mutex m_lock;
  std::condition_variable m_changed;
  int m_count = 0;
};

// One pass of a watchdog: reads our window as any window, and makes, moves and drops one of its own.
void watch_pass(platform::Windows& windows, WindowHandle overlay, int pass) {
  const auto seen = windows.info(overlay);
  ASSERT_TRUE(seen) << seen.error().message;
  EXPECT_EQ(seen->title, "Orivane overlay");
  const auto extra = windows.create_window(popup("Orivane pass " + std::to_string(pass), {0, 0, 40, 40}));
  ASSERT_TRUE(extra) << extra.error().message;
  EXPECT_TRUE(windows.set_rect(*extra, {pass % 7, 0, 60, 60}));
  EXPECT_EQ(windows.info(*extra).value().title, "Orivane pass " + std::to_string(pass));
  EXPECT_TRUE(windows.destroy_window(*extra));
}

// Regression: a watchdog reading the title of a window owned by a thread that never pumps hung the quit joining it.
TEST(WindowThreadsContract, QuitDuringWatchPassesNeverHangsInAHundredRuns) {
  CONTRACT_REQUIRE(Capability::own_windows);
  for (int run = 0; run < 100; ++run) {
    SCOPED_TRACE("run " + std::to_string(run));
    HangGuard guard("start and quit of run " + std::to_string(run));
    ContractWorld world;
    auto& windows = world.platform().windows;
    const WindowHandle overlay = made(windows.create_window(popup("Orivane overlay", {0, 0, 200, 100})));
    PassCount passes;
    core::NamedThread watchdog("watchdog", [&](core::StopToken stop) {
      for (int pass = 0; !stop.stop_requested(); ++pass) {
        watch_pass(windows, overlay, pass);
        passes.add();
      }
    });
    passes.wait_for_first();
    watchdog.request_stop();
    watchdog.join();
    EXPECT_TRUE(windows.destroy_window(overlay));
  }
}

TEST(WindowThreadsContract, AWindowOutlivesTheThreadThatMadeItAndAnyThreadMayChangeIt) {
  CONTRACT_REQUIRE(Capability::own_windows);
  ContractWorld world;
  auto& windows = world.platform().windows;
  core::Result<WindowHandle> made_there = core::user_error("not made");
  std::thread([&] { made_there = windows.create_window(popup("Orivane brief", {10, 10, 110, 110})); }).join();
  const WindowHandle window = made(made_there);

  ASSERT_TRUE(windows.info(window)) << "the window ended with the thread that asked for it";
  ASSERT_TRUE(windows.set_title(window, "Orivane renamed"));
  EXPECT_EQ(windows.info(window)->title, "Orivane renamed");
  ASSERT_TRUE(windows.pin_topmost(window, true));
  ASSERT_TRUE(windows.set_z_order(window, platform::ZPlace::bottom));
  EXPECT_NE(windows.info(window)->ex_style & platform::window_ex_style::topmost, 0u)
      << "a window pinned from another thread stays in the top-most band";
  ASSERT_TRUE(windows.destroy_window(window));
  EXPECT_FALSE(windows.info(window));
}

// Regression: the session-end window, the tray host, the shell menu's owner and the notification icon each had a
// thread of their own, so a window of ours answered on a thread other than the window thread.
TEST(WindowThreadsContract, EveryWindowThePlatformMakesBelongsToTheWindowThread) {
  CONTRACT_REQUIRE(Capability::own_windows);
  ContractWorld world;
  auto& system = world.platform();
  const WindowHandle table_window = made(system.windows.create_window(popup("Orivane table", {0, 0, 40, 40})));
  const std::uint32_t window_thread = system.windows.window_thread(table_window);
  ASSERT_NE(window_thread, 0u);

  auto watch = system.processes.watch_end_request([] {});
  ASSERT_TRUE(watch) << watch.error().message;
  auto icon = system.notify_icons.show({"Orivane threads", {{1, "first"}}}, {});
  ASSERT_TRUE(icon) << icon.error().message;
  std::promise<WindowHandle> host_made;
  auto host_window = host_made.get_future();
  core::NamedThread host("tray-host", [&](core::StopToken stop) {
    (void)system.notify_area.run_host_window(
        {"OrivaneThreadsHost", "Orivane.ThreadsHost", {}}, [&](WindowHandle window) { host_made.set_value(window); },
        [](const platform::HostMessage&) { return std::optional<std::int64_t>(); }, std::move(stop));
  });

  struct Case {
    std::string name;
    std::optional<WindowHandle> window;
  };
  const std::vector<Case> cases{
      {"the session-end window", ContractWorld::end_request_window()},
      {"the notification icon's window", (*icon)->window()},
      {"the tray host's window", host_window.get()},
      {"the shell menu's owner", system.context_menus.owner_window()},
  };
  for (const auto& [name, window] : cases) {
    // Where the end request is not a message, no window hears it.
    if (!window) continue;
    EXPECT_EQ(system.windows.window_thread(*window), window_thread) << name << " belongs to another thread";
  }
  host.request_stop();
  host.join();
  EXPECT_TRUE(system.windows.destroy_window(table_window));
}

}  // namespace
}  // namespace orivane::contract
