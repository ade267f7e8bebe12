#pragma once
// The window thread: the one thread that makes, owns and destroys this process's windows, pumping their messages
// all the time. A window answers messages only on the thread that made it, so a thread that never pumps must own
// none: any other thread that sent one of them a message (reading a title sends WM_GETTEXT) would wait forever.
// Other threads hand their window work to this one and wait for the answer, never longer than a bound. The work is
// woken through a hidden message-only window, so a modal loop on this thread (a tracked menu) runs it too: a thread
// waiting for an answer never waits on a menu the user keeps open.

// <windows.h> comes first: the other system headers build on it.
// clang-format off
#include <windows.h>
// clang-format on

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>

#include "core/clock.hpp"
#include "core/result.hpp"
#include "core/thread.hpp"
#include "platform/types.hpp"

namespace orivane::platform::win32 {

// Only a system call that hangs on the window thread makes a caller wait this long.
inline constexpr std::chrono::seconds window_thread_answer_bound{20};
// What the steps that take windows down wait, all together, for a window thread that does not answer: at the end a
// hung thread must not keep the program for 20 s a step.
inline constexpr std::chrono::seconds window_thread_teardown_bound{2};

class UiThread {
 public:
  explicit UiThread(const core::Clock& clock = core::system_clock());
  // Ends the thread in order: it runs the work already handed to it, destroys the windows it still owns and
  // returns; work handed over after that fails at once.
  ~UiThread();
  UiThread(const UiThread&) = delete;
  UiThread& operator=(const UiThread&) = delete;

  // Whether the window (a window handle's value) belongs to the window thread.
  bool owns(std::uint64_t window) const;

  // Runs `task` on the window thread (at once when called there) and gives its result, or a timeout error when
  // no answer came within the bound. The task must own what it uses: a caller that stopped waiting is gone.
  template <typename T>
  core::Result<T> run(std::function<core::Result<T>()> task);

  // As `run`, waiting as long as the task takes: only for a task that waits on the user (a tracked menu, a command
  // that opens a dialog), asked by a thread with nothing else to do meanwhile.
  template <typename T>
  core::Result<T> run_until_done(std::function<core::Result<T>()> task);

  // As `run`, for a step that takes something down, whose work may well finish after its caller stopped waiting.
  // Such steps share one short bound: while the window thread runs nothing, each waits only until
  // `window_thread_teardown_bound` after the first of them was handed over, so a hung thread costs an end that bound
  // once, not 20 s a step. Once the thread runs work again the next step has a bound of its own.
  template <typename T>
  core::Result<T> run_teardown(std::function<core::Result<T>()> task);

  // Hands `job` to the window thread without waiting for it; false once the thread is ending.
  bool post(std::function<void()> job);

  // The window thread's id, as the system numbers threads.
  std::uint32_t thread_id() const { return m_thread_id; }

  // Pumps this thread's messages, handed-over work included, until `done` is signalled. For a window procedure
  // that must not answer before work on another thread ends, when that work may need the window thread.
  static void pump_until(HANDLE done);

 private:
  enum class Wait { bounded, teardown, until_done };

  bool is_current() const;
  template <typename T>
  core::Result<T> answer_of(std::function<core::Result<T>()> task, Wait wait);
  core::SteadyTime answer_deadline(Wait wait);
  bool hand_over(std::function<void()> job);
  void run_handed_over();
  void pump();
  static LRESULT CALLBACK wake_procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam);

  const core::Clock& m_clock;
  std::mutex m_lock;
  std::deque<std::function<void()>> m_jobs;
  bool m_ending = false;
  // The bound the teardown steps share, from the first one handed over since the thread last ran work.
  std::optional<core::SteadyTime> m_teardown_deadline;
  std::uint32_t m_thread_id = 0;
  HWND m_wake_window = nullptr;
  core::NamedThread m_thread;
};

template <typename T>
core::Result<T> UiThread::run(std::function<core::Result<T>()> task) {
  return answer_of(std::move(task), Wait::bounded);
}

template <typename T>
core::Result<T> UiThread::run_until_done(std::function<core::Result<T>()> task) {
  return answer_of(std::move(task), Wait::until_done);
}

template <typename T>
core::Result<T> UiThread::run_teardown(std::function<core::Result<T>()> task) {
  return answer_of(std::move(task), Wait::teardown);
}

template <typename T>
core::Result<T> UiThread::answer_of(std::function<core::Result<T>()> task, Wait wait) {
  if (is_current()) return task();
  struct Answer {
    std::mutex lock;
    std::condition_variable_any ready;
    std::optional<core::Result<T>> result;
  };
  auto answer = std::make_shared<Answer>();
  // Taken before the hand-over: a thread that runs the step at once must not leave its bound to the next step.
  const core::SteadyTime deadline = answer_deadline(wait);
  const bool handed = hand_over([answer, task = std::move(task)] {
    auto result = task();
    std::lock_guard guard(answer->lock);
    answer->result.emplace(std::move(result));
    answer->ready.notify_all();
  });
  if (!handed) return core::Error{error_code::invalid_window_handle, "the window thread has ended"};
  std::unique_lock guard(answer->lock);
  while (!answer->result) {
    if (wait == Wait::until_done) {
      answer->ready.wait(guard);
      continue;
    }
    if (m_clock.steady_now() >= deadline)
      return core::Error{error_code::timeout, "the window thread did not answer in time"};
    m_clock.wait_until(guard, answer->ready, deadline);
  }
  return std::move(*answer->result);
}

}  // namespace orivane::platform::win32
