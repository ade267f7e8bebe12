#include "platform/win32/ui_thread.hpp"

#include <future>
#include <tuple>
#include <utility>
#include <vector>

#include "platform/win32/window_class.hpp"

namespace orivane::platform::win32 {
namespace {

constexpr wchar_t wake_class[] = L"OrivaneWindowThread";
// Posted to the wake window, never to the thread: a modal loop dispatches a window's messages but drops the
// thread's own.
constexpr UINT run_handed_over_message = WM_APP + 1;
constexpr UINT end_message = WM_APP + 2;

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

UiThread::UiThread(const core::Clock& clock) : m_clock(clock) {
  (void)register_window_class(wake_class, wake_procedure, "cannot register the window thread's class");
  std::promise<std::pair<std::uint32_t, HWND>> started;
  auto thread_started = started.get_future();
  m_thread = core::NamedThread("window-thread", [this, started = std::move(started)]() mutable {
    // The queue exists from the first message call; only then can the thread itself be woken.
    MSG message{};
    ::PeekMessageW(&message, nullptr, WM_USER, WM_USER, PM_NOREMOVE);
    HWND wake = ::CreateWindowExW(0, wake_class, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, ::GetModuleHandleW(nullptr),
                                  nullptr);
    ::SetWindowLongPtrW(wake, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    started.set_value({::GetCurrentThreadId(), wake});
    pump();
  });
  std::tie(m_thread_id, m_wake_window) = thread_started.get();
}

UiThread::~UiThread() {
  {
    std::lock_guard guard(m_lock);
    m_ending = true;
  }
  if (m_wake_window == nullptr || !::PostMessageW(m_wake_window, end_message, 0, 0))
    ::PostThreadMessageW(m_thread_id, WM_QUIT, 0, 0);
  m_thread.join();
}

bool UiThread::owns(std::uint64_t window) const {
  const HWND handle = reinterpret_cast<HWND>(static_cast<std::uintptr_t>(window));
  return handle != nullptr && ::GetWindowThreadProcessId(handle, nullptr) == m_thread_id;
}

bool UiThread::is_current() const { return ::GetCurrentThreadId() == m_thread_id; }

bool UiThread::post(std::function<void()> job) { return hand_over(std::move(job)); }

core::SteadyTime UiThread::answer_deadline(Wait wait) {
  const core::SteadyTime now = m_clock.steady_now();
  if (wait != Wait::teardown) return now + window_thread_answer_bound;
  std::lock_guard guard(m_lock);
  if (!m_teardown_deadline) m_teardown_deadline = now + window_thread_teardown_bound;
  return *m_teardown_deadline;
}

bool UiThread::hand_over(std::function<void()> job) {
  {
    std::lock_guard guard(m_lock);
    if (m_ending) return false;
    m_jobs.push_back(std::move(job));
  }
  // Should the wake-up be lost (a full queue), the next one, or the last run when the thread ends, takes the job.
  // Without a wake window (a system that made none), the thread itself is woken.
  if (m_wake_window == nullptr || !::PostMessageW(m_wake_window, run_handed_over_message, 0, 0))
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
    // The thread answers: a teardown step handed over from now on waits a bound of its own.
    std::lock_guard guard(m_lock);
    m_teardown_deadline.reset();
  }
}

LRESULT CALLBACK UiThread::wake_procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  auto* self = reinterpret_cast<UiThread*>(::GetWindowLongPtrW(window, GWLP_USERDATA));
  if (self != nullptr && message == run_handed_over_message) {
    self->run_handed_over();
    return 0;
  }
  if (self != nullptr && message == end_message) {
    ::PostQuitMessage(0);
    return 0;
  }
  return ::DefWindowProcW(window, message, wparam, lparam);
}

void UiThread::pump_until(HANDLE done) {
  for (;;) {
    MSG message{};
    while (::PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
      if (message.message == WM_QUIT) {
        // The outer loop ends the thread once this wait is over.
        ::PostQuitMessage(static_cast<int>(message.wParam));
        ::WaitForSingleObject(done, INFINITE);
        return;
      }
      ::TranslateMessage(&message);
      ::DispatchMessageW(&message);
    }
    if (::MsgWaitForMultipleObjects(1, &done, FALSE, INFINITE, QS_ALLINPUT) == WAIT_OBJECT_0) return;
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
  if (m_wake_window != nullptr) ::DestroyWindow(m_wake_window);
}

}  // namespace orivane::platform::win32
