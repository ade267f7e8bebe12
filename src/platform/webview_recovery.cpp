/*
 * Restarts a lost browser a bounded number of times and tells the person when that fails. An exit
 * leads through attempt() to a delayed restart, whose outcome attempted() records as restored,
 * turns into the next attempt or ends in giving up for good. RestartOutcome reduces the results of
 * several views to one outcome, reported once.
 */
#include "platform/webview_recovery.hpp"

#include <utility>

namespace orivane::platform {
namespace {

// The first attempt at once; later ones give a browser still ending (and holding its profile) time to go.
std::chrono::milliseconds pause_before(int attempt) { return std::chrono::seconds(attempt * attempt); }

}  // namespace

BrowserRecovery::BrowserRecovery(Steps steps, const core::Clock& clock) : m_steps(std::move(steps)), m_clock(clock) {}

void BrowserRecovery::browser_exited() {
  if (m_restarting || m_given_up) return;
  // A successful restart leaves m_used as it is; it is cleared only here, once the pages have
  // lasted 60 seconds. An exit 59 seconds after the second restart therefore has one attempt left.
  if (m_restored_at && m_clock.steady_now() - *m_restored_at >= steady_period) m_used = 0;
  m_restarting = true;
  m_steps.report("webview: the browser process ended; the pages get new views");
  attempt();
}

void BrowserRecovery::view_failed(const std::string& label, int attempt, const core::Error& error,
                                  std::function<void()> again) {
  if (attempt > 1) {
    m_steps.report("webview: " + label + ": the page's view failed again (" + error.message +
                   "); the page stays blank until its window is made again or the browser restarts");
    return;
  }
  m_steps.report("webview: " + label + ": the page's view failed (" + error.message + "); trying once more");
  m_steps.later(view_retry_pause, std::move(again));
}

void BrowserRecovery::attempt() {
  if (m_used == attempts) {
    attempted(core::user_error("it ended again soon after each of " + std::to_string(attempts) + " restarts"));
    return;
  }
  // Numbers run 0, 1, 2, which gives pauses of 0, 1 and 4 seconds; the log counts them from 1.
  const int number = m_used++;
  m_steps.later(pause_before(number), [this, number] {
    m_steps.report("webview: starting the browser again, attempt " + std::to_string(number + 1) + " of " +
                   std::to_string(attempts));
    m_steps.restart([this](core::Result<void> outcome) { attempted(std::move(outcome)); });
  });
}

void BrowserRecovery::attempted(core::Result<void> outcome) {
  if (outcome) {
    m_restarting = false;
    m_restored_at = m_clock.steady_now();
    m_steps.report("webview: the pages are shown again");
    return;
  }
  m_steps.report("webview: the browser did not start again: " + outcome.error().message);
  if (m_used < attempts) {
    attempt();
    return;
  }
  m_restarting = false;
  m_given_up = true;
  m_steps.report("webview: gave up bringing the pages back");
  const std::string message =
      "Orivane 的窗口无法再显示：Microsoft Edge WebView2 Runtime 的浏览器进程已结束，且没能重新启动（" +
      outcome.error().message + "）。请在通知区域右键 Orivane 的图标选择「退出 Orivane」，再重新启动 Orivane。";
  m_steps.later(std::chrono::milliseconds(0), [this, message] { m_steps.lost(message); });
}

RestartOutcome::RestartOutcome(std::size_t views, Done done) : m_waiting(views), m_done(std::move(done)) {
  if (m_waiting == 0) succeed();
}

void RestartOutcome::view_made() {
  --m_waiting;
  if (!m_succeeded) succeed();
}

void RestartOutcome::view_failed(const core::Error& error, std::function<void()> hand_on) {
  --m_waiting;
  if (m_succeeded) {
    hand_on();
    return;
  }
  m_held.push_back(std::move(hand_on));
  // If both of two views fail, the first is only held and the second brings the count to 0 and
  // reports the failure; the held steps stay unrun.
  if (m_waiting == 0) m_done(core::user_error("every page's view failed (" + error.message + ")"));
}

void RestartOutcome::succeed() {
  m_succeeded = true;
  m_done(core::ok());
  // The list is emptied first and m_succeeded is already set, so a step that reports another
  // failed view has it handed on directly instead of growing the list being walked.
  for (auto& hand_on : std::exchange(m_held, {})) hand_on();
}

}  // namespace orivane::platform
