#include "platform/win32/ui_thread.hpp"

#include <windows.h>

#include <future>
#include <vector>

namespace orivane::platform::win32 {
namespace {

// Wakes the thread to run the work handed to it. A thread message: no window of its own is needed, and no modal
// loop ever runs on this thread to drop one.
constexpr UINT run_handed_over_message = WM_APP + 1;

std::vector<HWND> windows_of_this_thread() {
  std::vector<HWND> found;
  ::EnumThreadWindows(
      ::GetCurrentThreadId(),
      [](HWND window, LPARAM list) -> BOOL {
        reinterpret_cast<std::vector<HWND>*>(list)->push_back(window);
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&found));
  return found;
}

}  // namespace

UiThread::UiThread() {
  std::promise<std::uint32_t> started;
  auto thread_id = started.get_future();
  m_thread = core::NamedThread("window-thread", [this, started = std::move(started)]() mutable {
    // The queue exists from the first message call; only then can work be posted to it.
    MSG message{};
    ::PeekMessageW(&message, nullptr, WM_USER, WM_USER, PM_NOREMOVE);
    started.set_value(::GetCurrentThreadId());
    pump();
  });
  m_thread_id = thread_id.get();
}

UiThread::~UiThread() {
  {
    std::lock_guard guard(m_lock);
    m_ending = true;
  }
  ::PostThreadMessageW(m_thread_id, WM_QUIT, 0, 0);
  m_thread.join();
}

bool UiThread::owns(std::uint64_t window) const {
  const HWND handle = reinterpret_cast<HWND>(static_cast<std::uintptr_t>(window));
  return handle != nullptr && ::GetWindowThreadProcessId(handle, nullptr) == m_thread_id;
}

bool UiThread::is_current() const { return ::GetCurrentThreadId() == m_thread_id; }

bool UiThread::hand_over(std::function<void()> job) {
  {
    std::lock_guard guard(m_lock);
    if (m_ending) return false;
    m_jobs.push_back(std::move(job));
  }
  // Should the wake-up be lost (a full queue), the next one, or the last run when the thread ends, takes the job.
  ::PostThreadMessageW(m_thread_id, run_handed_over_message, 0, 0);
  return true;
}

void UiThread::run_handed_over() {
  for (;;) {
    std::function<void()> job;
    {
      std::lock_guard guard(m_lock);
      if (m_jobs.empty()) return;
      job = std::move(m_jobs.front());
      m_jobs.pop_front();
    }
    job();
  }
}

void UiThread::pump() {
  MSG message{};
  while (::GetMessageW(&message, nullptr, 0, 0) > 0) {
    if (message.hwnd == nullptr && message.message == run_handed_over_message) {
      run_handed_over();
      continue;
    }
    ::TranslateMessage(&message);
    ::DispatchMessageW(&message);
  }
  // Nothing is handed over any more: finish what was, then take down the windows that are left.
  run_handed_over();
  for (HWND window : windows_of_this_thread()) ::DestroyWindow(window);
}

}  // namespace orivane::platform::win32
