#pragma once
// Bringing the pages back when the web views' browser process ended (it crashed, or someone ended it): every view
// of it is closed for good, so the implementation starts a new browser and gives every page a new view, loaded
// with its page again. Tried a bounded number of times, with growing pauses, each attempt logged; when it cannot be
// done the person is told, from a step of its own (never inside the runtime's answer, where no window may wait for
// the person). A browser that keeps ending soon after coming back uses up the same bound, so a runtime that cannot
// stay up is not restarted forever. A restart fails when the new browser cannot be had or when every page's view in
// it fails: pages left blank are no recovery. A page whose view the runtime refuses or fails in a restart that
// brought other pages back, or at any other time, is tried once more on its own, each failure logged with the
// runtime's error. Every call comes on the runtime's thread.

#include <chrono>
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/clock.hpp"
#include "core/result.hpp"

namespace orivane::platform {

class BrowserRecovery {
 public:
  struct Steps {
    // Starts a new browser and gives every page a new view in it; calls `done` once with the outcome.
    std::function<void(std::function<void(core::Result<void>)> done)> restart;
    // Runs `step` on the runtime's thread once `delay` has passed.
    std::function<void(std::chrono::milliseconds delay, std::function<void()> step)> later;
    std::function<void(const std::string& line)> report;   // the program's log
    std::function<void(const std::string& message)> lost;  // the person, when the pages cannot come back
  };

  static constexpr int attempts = 3;
  // The pause before a failed view is tried again.
  static constexpr std::chrono::seconds view_retry_pause{1};
  // Pages that ran this long since their last restart start the count of attempts afresh.
  static constexpr std::chrono::seconds steady_period{60};

  BrowserRecovery(Steps steps, const core::Clock& clock);

  // The browser of the current views ended. Every page's view says so; one loss counts once.
  void browser_exited();
  // Between a loss and its outcome: new pages wait for the restart to give them their views.
  bool restarting() const { return m_restarting; }
  // The runtime refused or failed the label's view on `attempt` (1 or 2). The first failure runs `again` after a
  // pause; after the second the page stays blank until its window is made again or the browser restarts. Both
  // are logged.
  void view_failed(const std::string& label, int attempt, const core::Error& error, std::function<void()> again);

 private:
  void attempt();
  void attempted(core::Result<void> outcome);

  Steps m_steps;
  const core::Clock& m_clock;
  bool m_restarting = false;
  bool m_given_up = false;
  int m_used = 0;  // attempts since the pages last ran steadily
  std::optional<core::SteadyTime> m_restored_at;
};

// The outcome of one restart, as its pages' new views come: it succeeds with the first view made, and fails once
// every view failed. A view failed before the outcome is known is handed on (tried again on its own) when the
// restart succeeds, and at once after that. With no page open it succeeds at once.
class RestartOutcome {
 public:
  using Done = std::function<void(core::Result<void>)>;

  RestartOutcome(std::size_t views, Done done);
  // The view came, or its page closed meanwhile and needs none.
  void view_made();
  void view_failed(const core::Error& error, std::function<void()> hand_on);

 private:
  void succeed();

  std::size_t m_waiting;
  Done m_done;
  bool m_succeeded = false;
  std::vector<std::function<void()>> m_held;
};

}  // namespace orivane::platform
