// The input hooks' thread when the system refuses it something: a new hook after an unlock, or the session's
// notices early in a logon.
#include <gtest/gtest.h>
#include <windows.h>

#include <atomic>
#include <condition_variable>
#include <future>
#include <mutex>
#include <string>
#include <vector>

#include "core/thread.hpp"
#include "platform/win32/hook_system_calls.hpp"
#include "support/eventually.hpp"
#include "win32/own_window.hpp"

namespace orivane::platform::win32 {
namespace {

using testing_support::eventually;

constexpr std::uint16_t unassigned_key = 0xE8;
constexpr std::uint64_t marker = 0x484F4F4B;

// What the system calls below do; set by each test before its hook thread starts.
std::atomic<bool> hooks_refused{false};
std::atomic<int> session_refusals_left{0};
std::atomic<int> session_asks{0};

HHOOK WINAPI refusable_set_hook(int kind, HOOKPROC procedure, HINSTANCE module, DWORD thread) {
  if (hooks_refused) {
    ::SetLastError(ERROR_ACCESS_DENIED);
    return nullptr;
  }
  return ::SetWindowsHookExW(kind, procedure, module, thread);
}

BOOL WINAPI refusable_session_notices(HWND window, DWORD scope) {
  ++session_asks;
  if (session_refusals_left.fetch_sub(1) > 0) {
    ::SetLastError(RPC_S_INVALID_BINDING);  // what the system answers before its session services run
    return FALSE;
  }
  return ::WTSRegisterSessionNotification(window, scope);
}

// A hook thread with the refusable calls that records the marked keys, the reinstalls and the report lines.
class HookThread {
 public:
  explicit HookThread(HookSystemCalls calls) : m_input(make_win32_input(calls)) {
    std::promise<void> ready;
    auto installed = ready.get_future();
    m_thread = core::NamedThread("hooks under test", [this, &ready](core::StopToken stop) {
      HookCallbacks callbacks{[this](const KeyEvent& event) { return record(event); },
                              {},
                              [this](const core::Result<void>& done) {
                                std::lock_guard guard(m_lock);
                                m_reinstalls.push_back(done ? std::string() : done.error().message);
                              },
                              [this](const std::string& line) {
                                std::lock_guard guard(m_lock);
                                m_reports.push_back(line);
                              }};
      m_ran = m_input
                  ->run_hooks(
                      callbacks, [&] { ready.set_value(); }, stop)
                  .ok();
    });
    m_installed = installed.wait_for(std::chrono::seconds(60)) == std::future_status::ready;
  }
  ~HookThread() {
    m_thread.request_stop();
    m_thread.join();
  }

  bool installed() const { return m_installed; }

  std::vector<std::string> reinstalls() {
    std::lock_guard guard(m_lock);
    return m_reinstalls;
  }
  std::vector<std::string> reports() {
    std::lock_guard guard(m_lock);
    return m_reports;
  }
  bool saw_marked_keys(std::size_t count) {
    std::unique_lock guard(m_lock);
    return m_seen.wait_for(guard, testing_support::generous_deadline, [&] { return m_marked >= count; });
  }

 private:
  Verdict record(const KeyEvent& event) {
    if (event.extra != marker) return Verdict::pass;
    std::lock_guard guard(m_lock);
    ++m_marked;
    m_seen.notify_all();
    return Verdict::swallow;
  }

  std::unique_ptr<Input> m_input;
  std::mutex m_lock;
  std::condition_variable m_seen;
  std::size_t m_marked = 0;
  std::vector<std::string> m_reinstalls;  // empty for one that succeeded, else its failure
  std::vector<std::string> m_reports;
  bool m_installed = false;
  bool m_ran = false;
  core::NamedThread m_thread;
};

bool press_marked_key(Input& input) {
  const KeyStep steps[] = {{unassigned_key, false}, {unassigned_key, true}};
  return input.send_keys(steps, marker).ok();
}

// Fault guarded: the hooks were removed before their successors were asked for, so a refused reinstall after an
// unlock left the program with no hooks at all.
TEST(InputHooks, AHookRefusedAfterAnUnlockLeavesTheEarlierOneDelivering) {
  hooks_refused = false;
  session_refusals_left = 0;
  HookThread hooks(HookSystemCalls{.set_hook = refusable_set_hook});
  ASSERT_TRUE(hooks.installed());
  const HWND listener = testing_support::own_top_level_window(L"OrivaneInputHooks");
  ASSERT_NE(listener, nullptr);
  hooks_refused = true;
  ASSERT_TRUE(::PostMessageW(listener, WM_WTSSESSION_CHANGE, WTS_SESSION_UNLOCK, 0));
  ASSERT_TRUE(eventually([&] { return !hooks.reinstalls().empty(); }));
  const auto failure = hooks.reinstalls().front();
  EXPECT_NE(failure.find("cannot install the keyboard hook"), std::string::npos) << failure;
  EXPECT_TRUE(failure.ends_with("(os error 5)")) << failure;
  hooks_refused = false;

  auto input = make_win32_input(HookSystemCalls{});
  ASSERT_TRUE(press_marked_key(*input));
  EXPECT_TRUE(hooks.saw_marked_keys(2)) << "the hook installed before the unlock no longer delivers";
}

// Fault guarded: a refusal of the session's notices at an early logon was silent and final, so no unlock after it
// installed the hooks again.
TEST(InputHooks, RefusedSessionNoticesAreAskedForAgainAndBothOutcomesAreReported) {
  struct Case {
    int refusals;
    int retries;
    int asks;
    const char* last_report;
  };
  const Case cases[] = {
      {2, 5, 3, "the session's unlock notices are heard after all"},
      {100, 2, 3, "the session's unlock notices stay refused: "},
  };
  for (const auto& c : cases) {
    hooks_refused = false;
    session_refusals_left = c.refusals;
    session_asks = 0;
    {
      HookThread hooks(HookSystemCalls{
          .register_session_notices = refusable_session_notices, .retry_period_ms = 10, .retries = c.retries});
      ASSERT_TRUE(hooks.installed());
      ASSERT_TRUE(eventually([&] { return hooks.reports().size() == 2; })) << c.refusals;
      const auto reports = hooks.reports();
      EXPECT_TRUE(reports.front().starts_with("the session's unlock notices were refused: ")) << reports.front();
      EXPECT_NE(reports.front().find("(os error 1702)"), std::string::npos) << reports.front();
      EXPECT_TRUE(reports.back().starts_with(c.last_report)) << reports.back();
    }
    EXPECT_EQ(session_asks.load(), c.asks) << c.refusals;
  }
}

}  // namespace
}  // namespace orivane::platform::win32
