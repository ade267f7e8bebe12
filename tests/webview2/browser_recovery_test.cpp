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
  EXPECT_EQ(pauses, (std::vector<std::chrono::milliseconds>{std::chrono::seconds(0), std::chrono::seconds(1),
                                                            std::chrono::seconds(4)}));
  ASSERT_EQ(told.size(), 1u);
  EXPECT_NE(told[0].find("did not start again (the profile is in use)"), std::string::npos) << told[0];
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
  EXPECT_TRUE(due.empty());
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

}  // namespace
}  // namespace orivane::platform
