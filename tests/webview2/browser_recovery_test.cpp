// Bringing the pages back after the web views' browser process ended: one restart per loss, a bounded number of
// attempts with growing pauses, and the person told when the pages cannot come back.

#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

#include "core/manual_clock.hpp"
#include "platform/webview_recovery.hpp"

namespace orivane::platform {
namespace {

struct Recovery : ::testing::Test {
  core::ManualClock clock;
  std::vector<std::chrono::milliseconds> pauses;
  std::deque<std::function<void()>> due;
  std::deque<std::function<void(core::Result<void>)>> restarts;
  std::vector<std::string> log;
  std::vector<std::string> told;
  BrowserRecovery recovery{{.restart = [this](auto done) { restarts.push_back(std::move(done)); },
                            .later =
                                [this](std::chrono::milliseconds pause, std::function<void()> step) {
                                  pauses.push_back(pause);
                                  due.push_back(std::move(step));
                                },
                            .report = [this](const std::string& line) { log.push_back(line); },
                            .lost = [this](const std::string& message) { told.push_back(message); }},
                           clock};

  // Runs the step waiting for its pause, which asks for a restart, and answers it.
  void restart_answering(core::Result<void> outcome) {
    ASSERT_EQ(due.size(), 1u);
    auto step = std::move(due.front());
    due.pop_front();
    step();
    ASSERT_EQ(restarts.size(), 1u);
    auto done = std::move(restarts.front());
    restarts.pop_front();
    done(std::move(outcome));
  }
  // Runs the one step due, with no pause: the telling of the person.
  void tell_when_due() {
    ASSERT_EQ(due.size(), 1u);
    EXPECT_EQ(pauses.back(), std::chrono::milliseconds(0));
    EXPECT_TRUE(told.empty()) << "never told inside the runtime's answer";
    auto step = std::move(due.front());
    due.pop_front();
    step();
  }
  // A loss reported by each of three pages' views.
  void browser_ends() {
    for (int page = 0; page < 3; ++page) recovery.browser_exited();
  }
};

TEST_F(Recovery, OneLossReportedByEveryPageRestartsTheBrowserOnce) {
  browser_ends();
  EXPECT_TRUE(recovery.restarting());
  restart_answering(core::ok());
  EXPECT_FALSE(recovery.restarting());
  EXPECT_TRUE(due.empty());
  EXPECT_EQ(pauses, std::vector<std::chrono::milliseconds>{std::chrono::milliseconds(0)});
  EXPECT_EQ(log, (std::vector<std::string>{"webview: the browser process ended; the pages get new views",
                                           "webview: starting the browser again, attempt 1 of 3",
                                           "webview: the pages are shown again"}));
  EXPECT_TRUE(told.empty());
}

TEST_F(Recovery, FailedRestartsAreRetriedAfterGrowingPausesUntilTheBoundThenThePersonIsTold) {
  browser_ends();
  restart_answering(core::user_error("E_FAIL"));
  restart_answering(core::user_error("E_FAIL"));
  EXPECT_TRUE(told.empty()) << "a third attempt remains";
  restart_answering(core::user_error("the profile is in use"));
  tell_when_due();
  EXPECT_EQ(pauses, (std::vector<std::chrono::milliseconds>{std::chrono::seconds(0), std::chrono::seconds(1),
                                                            std::chrono::seconds(4), std::chrono::seconds(0)}));
  ASSERT_EQ(told.size(), 1u);
  EXPECT_NE(told[0].find("且没能重新启动（the profile is in use）"), std::string::npos) << told[0];
  EXPECT_EQ(log.back(), "webview: gave up bringing the pages back");
  EXPECT_FALSE(recovery.restarting());

  browser_ends();
  EXPECT_TRUE(due.empty()) << "nothing is tried after giving up";
  EXPECT_EQ(told.size(), 1u);
}

TEST_F(Recovery, ABrowserThatKeepsEndingSoonAfterEachRestartUsesUpTheBoundAndOneThatRanSteadilyStartsAfresh) {
  browser_ends();
  restart_answering(core::user_error("E_FAIL"));
  restart_answering(core::ok());
  clock.advance(BrowserRecovery::steady_period);
  browser_ends();  // after a minute shown: three attempts again
  restart_answering(core::user_error("E_FAIL"));
  restart_answering(core::user_error("E_FAIL"));
  restart_answering(core::ok());
  EXPECT_TRUE(told.empty());

  clock.advance(std::chrono::seconds(5));
  browser_ends();  // ended again at once: the attempts are used up
  tell_when_due();
  EXPECT_TRUE(restarts.empty());
  ASSERT_EQ(told.size(), 1u);
  EXPECT_NE(told[0].find("it ended again soon after each of 3 restarts"), std::string::npos) << told[0];
}

// A page whose view the runtime refused or failed (at its opening or in a restart) is tried once more on its own
// after a pause, each failure logged with the runtime's error; no restart is asked for and nobody is told the
// pages are lost.
TEST_F(Recovery, AFailedViewIsTriedOnceMoreAfterAPauseAndASecondFailureIsOnlyLogged) {
  int tried_again = 0;
  recovery.view_failed("settings", 1, core::user_error("the WebView2 Runtime refused it: Unspecified error"),
                       [&] { ++tried_again; });
  ASSERT_EQ(due.size(), 1u);
  EXPECT_EQ(pauses, std::vector<std::chrono::milliseconds>{BrowserRecovery::view_retry_pause});
  EXPECT_EQ(tried_again, 0) << "only after the pause";
  due.front()();
  due.pop_front();
  EXPECT_EQ(tried_again, 1);

  recovery.view_failed("settings", 2, core::user_error("the WebView2 Runtime could not make it: Unspecified error"),
                       [&] { ++tried_again; });
  EXPECT_TRUE(due.empty());
  EXPECT_EQ(tried_again, 1);
  EXPECT_EQ(log, (std::vector<std::string>{
                     "webview: settings: the page's view failed (the WebView2 Runtime refused it: Unspecified "
                     "error); trying once more",
                     "webview: settings: the page's view failed again (the WebView2 Runtime could not make it: "
                     "Unspecified error); the page stays blank until its window is made again or the browser "
                     "restarts"}));
  EXPECT_TRUE(restarts.empty());
  EXPECT_TRUE(told.empty());
  EXPECT_FALSE(recovery.restarting());
}

// A restart whose every view failed left every page blank and reported "the pages are shown again". It succeeds
// with the first view that comes; a view that failed before is only then tried again on its own.
TEST(RestartOutcome, SucceedsWithTheFirstViewMadeAndFailsWhenEveryViewFailed) {
  std::vector<std::string> outcomes;
  int handed_on = 0;
  const auto done = [&](core::Result<void> outcome) { outcomes.push_back(outcome ? "ok" : outcome.error().message); };
  const auto hand_on = [&] { ++handed_on; };

  RestartOutcome all_failed(2, done);
  all_failed.view_failed(core::user_error("E_FAIL"), hand_on);
  EXPECT_TRUE(outcomes.empty()) << "one view is still to come";
  all_failed.view_failed(core::user_error("the WebView2 Runtime refused it"), hand_on);
  EXPECT_EQ(outcomes, std::vector<std::string>{"every page's view failed (the WebView2 Runtime refused it)"});
  EXPECT_EQ(handed_on, 0) << "the next restart gives every page a view";

  outcomes.clear();
  RestartOutcome one_came(3, done);
  one_came.view_failed(core::user_error("E_FAIL"), hand_on);
  one_came.view_made();
  EXPECT_EQ(outcomes, std::vector<std::string>{"ok"});
  EXPECT_EQ(handed_on, 1) << "the view failed before is tried again once the restart succeeded";
  one_came.view_failed(core::user_error("E_FAIL"), hand_on);
  EXPECT_EQ(handed_on, 2);
  EXPECT_EQ(outcomes.size(), 1u) << "one outcome";

  outcomes.clear();
  RestartOutcome no_page(0, done);
  EXPECT_EQ(outcomes, std::vector<std::string>{"ok"});
}

}  // namespace
}  // namespace orivane::platform
