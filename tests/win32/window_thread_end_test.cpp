// The end of the program while its window thread does not answer (a hung shell extension or web view runtime on it).
#include <gtest/gtest.h>
// clang-format off
#include <windows.h>
// clang-format on
#include <shellapi.h>

#include <chrono>
#include <functional>
#include <future>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "core/manual_clock.hpp"
#include "platform/platform.hpp"
#include "platform/win32/ui_thread.hpp"

namespace orivane::platform::win32 {
namespace {

using namespace std::chrono_literals;

// Only for a step that would otherwise never end: the steps themselves wait on the manual clock.
constexpr auto failure_guard = 60s;

// Holds the window thread inside a task until released.
struct Hang {
  std::promise<void> entered;
  std::promise<void> release;
  std::shared_future<void> released = release.get_future().share();
  std::once_flag released_once;

  std::function<void()> job() {
    return [this] {
      entered.set_value();
      released.wait();
    };
  }
  void end() {
    std::call_once(released_once, [this] { release.set_value(); });
  }
};

core::Result<void> nothing() { return core::ok(); }

// Steps run on threads of their own. Whatever the test saw, at its end the hang is released and the clock moved far
// on, so that no step is left waiting and the test fails instead of hanging.
struct Steps {
  UiThread& ui;
  core::ManualClock& clock;
  Hang& hang;
  std::vector<std::thread> threads;

  Steps(UiThread& thread, core::ManualClock& manual, Hang& held) : ui(thread), clock(manual), hang(held) {}
  Steps(const Steps&) = delete;
  Steps& operator=(const Steps&) = delete;
  ~Steps() {
    hang.end();
    clock.advance(1h);
    for (auto& thread : threads) thread.join();
  }

  std::future<core::Result<void>> start(std::function<core::Result<void>(UiThread&)> step) {
    std::packaged_task<core::Result<void>()> task([this, step = std::move(step)] { return step(ui); });
    auto answer = task.get_future();
    threads.emplace_back(std::move(task));
    return answer;
  }
  std::future<core::Result<void>> teardown() {
    return start([](UiThread& thread) { return thread.run_teardown<void>(nothing); });
  }
};

// Regression: each step that takes a window down waited 20 s for a hung window thread, and the end has three (the
// icon, the tray host, the session-end window): a quit of about a minute. They now share one short bound.
TEST(WindowThreadEnd, TeardownStepsShareOneShortBoundWhileTheThreadHangs) {
  core::ManualClock clock;
  UiThread ui(clock);
  Hang hang;
  Steps steps(ui, clock, hang);
  ASSERT_TRUE(ui.post(hang.job()));
  hang.entered.get_future().wait();

  auto first = steps.teardown();
  clock.await_timed_waits(1);
  clock.advance(window_thread_teardown_bound - 1ms);
  auto second = steps.teardown();
  clock.await_timed_waits(1);
  clock.advance(1ms);
  for (auto* step : {&first, &second}) {
    ASSERT_EQ(step->wait_for(failure_guard), std::future_status::ready) << "a step waited past the shared bound";
    const auto result = step->get();
    ASSERT_FALSE(result);
    EXPECT_EQ(result.error().code, error_code::timeout);
  }
  // Past the bound, a later step does not wait at all.
  auto third = steps.teardown();
  ASSERT_EQ(third.wait_for(failure_guard), std::future_status::ready) << "a step past the bound waited";
  EXPECT_FALSE(third.get());

  // An ordinary step keeps its long bound, and a thread that answers again gives the next step a bound of its own.
  auto ordinary = steps.start([](UiThread& thread) { return thread.run<void>(nothing); });
  clock.await_timed_waits(1);
  clock.advance(window_thread_teardown_bound);
  hang.end();
  ASSERT_EQ(ordinary.wait_for(failure_guard), std::future_status::ready);
  EXPECT_TRUE(ordinary.get());
  EXPECT_TRUE(ui.run_teardown<void>(nothing)) << "the thread answers again";
}

// Regression: the icon left the notification area only on the window thread, so a hung one kept it there after the
// program ended. The area knows the icon by its window and id: the ending thread removes it itself.
TEST(WindowThreadEnd, TheIconLeavesTheNotificationAreaWhileTheWindowThreadHangs) {
  auto made = make_platform();
  ASSERT_TRUE(made) << made.error().message;
  Platform& system = **made;
  Hang hang;
  auto icon = system.notify_icons.show({"Orivane window thread end", {{1, "first"}}},
                                       {.on_pointer = [&hang](NotifyIconPointer) { hang.job()(); }});
  ASSERT_TRUE(icon) << icon.error().message;
  const HWND window = reinterpret_cast<HWND>(static_cast<std::uintptr_t>((*icon)->window().value));
  // Changing an icon succeeds only while it is in the notification area.
  ASSERT_TRUE((*icon)->set_tooltip("Orivane, shown")) << "no notification area here";
  // A left press over the icon, as the area sends it (fourth version: the id in the high word).
  ASSERT_TRUE(::PostMessageW(window, notify_icon_callback_message, 0, (1 << 16) | WM_LBUTTONDOWN));
  hang.entered.get_future().wait();
  // Released whatever the test saw, before the platform ends.
  const std::shared_ptr<void> released(nullptr, [&hang](void*) { hang.end(); });

  auto removed = std::async(std::launch::async, [&icon] { icon->reset(); });
  ASSERT_EQ(removed.wait_for(failure_guard), std::future_status::ready) << "the removal waited on the window thread";
  NOTIFYICONDATAW data{};
  data.cbSize = sizeof data;
  data.hWnd = window;
  data.uID = 1;
  data.uFlags = NIF_TIP;
  EXPECT_FALSE(::Shell_NotifyIconW(NIM_MODIFY, &data)) << "the icon is still in the notification area";
  EXPECT_TRUE(::IsWindow(window)) << "the window thread still hangs and has not taken its window down";
}

}  // namespace
}  // namespace orivane::platform::win32
