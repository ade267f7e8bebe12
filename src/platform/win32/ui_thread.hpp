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

#include "core/result.hpp"
#include "core/thread.hpp"
#include "platform/types.hpp"

namespace orivane::platform::win32 {

// Only a system call that hangs on the window thread makes a caller wait this long.
inline constexpr std::chrono::seconds window_thread_answer_bound{20};

class UiThread {
 public:
  UiThread();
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

  // Hands `job` to the window thread without waiting for it; false once the thread is ending.
  bool post(std::function<void()> job);

  // The window thread's id, as the system numbers threads.
  std::uint32_t thread_id() const { return m_thread_id; }

  // Pumps this thread's messages, handed-over work included, until `done` is signalled. For a window procedure
  // that must not answer before work on another thread ends, when that work may need the window thread.
  static void pump_until(HANDLE done);

 private:
  bool is_current() const;
  template <typename T>
  core::Result<T> answer_of(std::function<core::Result<T>()> task, bool bounded);
  bool hand_over(std::function<void()> job);
  void run_handed_over();
  void pump();
  static LRESULT CALLBACK wake_procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam);

  std::mutex m_lock;
  std::deque<std::function<void()>> m_jobs;
  bool m_ending = false;
  std::uint32_t m_thread_id = 0;
  HWND m_wake_window = nullptr;
  core::NamedThread m_thread;
};

template <typename T>
core::Result<T> UiThread::run(std::function<core::Result<T>()> task) {
  return answer_of(std::move(task), true);
}

template <typename T>
core::Result<T> UiThread::run_until_done(std::function<core::Result<T>()> task) {
  return answer_of(std::move(task), false);
}

template <typename T>
core::Result<T> UiThread::answer_of(std::function<core::Result<T>()> task, bool bounded) {
  if (is_current()) return task();
  struct Answer {
    std::mutex lock;
    std::condition_variable ready;
    std::optional<core::Result<T>> result;
  };
  auto answer = std::make_shared<Answer>();
  const bool handed = hand_over([answer, task = std::move(task)] {
    auto result = task();
    std::lock_guard guard(answer->lock);
    answer->result.emplace(std::move(result));
    answer->ready.notify_all();
  });
  if (!handed) return core::Error{error_code::invalid_window_handle, "the window thread has ended"};
  std::unique_lock guard(answer->lock);
  const auto answered = [&] { return answer->result.has_value(); };
  if (!bounded) {
    answer->ready.wait(guard, answered);
  } else if (!answer->ready.wait_for(guard, window_thread_answer_bound, answered)) {
    return core::Error{error_code::timeout, "the window thread did not answer in time"};
  }
  return std::move(*answer->result);
}

}  // namespace orivane::platform::win32
