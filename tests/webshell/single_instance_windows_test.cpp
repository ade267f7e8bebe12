#include <gtest/gtest.h>

#include <atomic>
#include <boost/asio/executor_work_guard.hpp>
#include <chrono>
#include <optional>
#include <thread>

#include "platform/types.hpp"
#include "support/temp_folder.hpp"
#include "webshell/services/single_instance.hpp"

namespace orivane::webshell {
namespace {

// A first start's guard on its main loop, which stops once a later start's hand-over has reached it.
struct FirstStart {
  const testing_support::TempFolder data;
  boost::asio::io_context loop;
  // The program's main loop always has work; this one must not stop while the hand-over is on its way.
  const boost::asio::executor_work_guard<boost::asio::io_context::executor_type> keep_running =
      boost::asio::make_work_guard(loop);
  std::optional<SecondStart> received;
  SingleInstanceGuard guard{loop, data.path(), [this](const SecondStart& start) {
                              received = start;
                              loop.stop();
                            }};
};

// Fault guarded: the Windows build's guard listened on a local socket, which Wine refuses, so no start could be first.
// A later start hands its working folder to the first, taken on the first's main loop, and is told to end; a guard in
// another folder is a first start.
TEST(SingleInstance, ALaterStartHandsItsFolderToTheFirstOnItsMainLoop) {
  FirstStart first;
  const auto first_role = first.guard.acquire({"C:\\first"});
  ASSERT_TRUE(first_role) << first_role.error().message;
  EXPECT_EQ(*first_role, InstanceRole::first);
  // Ends with the hand-over; the bound only ends a failing run.
  std::thread main_loop([&] { first.loop.run_for(std::chrono::minutes(1)); });

  boost::asio::io_context second_loop;
  SingleInstanceGuard second(second_loop, first.data.path(),
                             [](const SecondStart&) { FAIL() << "the second start listens"; });
  const auto second_role = second.acquire({"C:\\Users\\Ann\\Desktop"});
  main_loop.join();
  ASSERT_TRUE(second_role) << second_role.error().message;
  EXPECT_EQ(*second_role, InstanceRole::handed_over);
  ASSERT_TRUE(first.received);
  EXPECT_EQ(first.received->working_directory, "C:\\Users\\Ann\\Desktop");
  EXPECT_EQ(first.received->hand_over, platform::HandOver::answered);

  const testing_support::TempFolder other_data;
  boost::asio::io_context other_loop;
  SingleInstanceGuard other(other_loop, other_data.path(), [](const SecondStart&) {});
  const auto other_role = other.acquire({"C:\\other"});
  ASSERT_TRUE(other_role) << other_role.error().message;
  EXPECT_EQ(*other_role, InstanceRole::first);
}

// Regression: a start made right after "退出 Orivane" was answered "ok" by the ending program and ended, and nothing
// ran. Told that the first is ending, a later start waits for its end (and says so when it does not come in time),
// then is the first itself.
TEST(SingleInstance, ALaterStartBesideAQuittingFirstWaitsForItsEndAndIsFirst) {
  const testing_support::TempFolder data;
  boost::asio::io_context first_loop;
  std::atomic<bool> quitting{true};
  std::optional<SingleInstanceGuard> first;
  first.emplace(first_loop, data.path(), [](const SecondStart&) { FAIL() << "the ending program acted"; });
  first->end_with(quitting);
  ASSERT_TRUE(first->acquire({"C:\\first"}));

  boost::asio::io_context later_loop;
  SingleInstanceGuard impatient(
      later_loop, data.path(), [](const SecondStart&) {}, hand_over_answer_within, std::chrono::milliseconds(0));
  const auto refused = impatient.acquire({"C:\\impatient"});
  ASSERT_FALSE(refused);
  EXPECT_EQ(refused.error().code, platform::error_code::shutdown_in_progress) << refused.error().message;

  SingleInstanceGuard later(later_loop, data.path(), [](const SecondStart&) {});
  std::optional<core::Result<InstanceRole>> role;
  std::thread starting([&] { role.emplace(later.acquire({"C:\\later"})); });
  first.reset();
  starting.join();
  ASSERT_TRUE(*role) << role->error().message;
  EXPECT_EQ(**role, InstanceRole::first);
}

// Regression: a start made while the first still started (the logon start and a click on the shortcut) waited 5 s
// for an answer its main loop could not give yet, and said "没有应答". Until the first's main loop has run, a later
// start hears that it is starting, waits within its own bound, and hands over once the loop runs.
TEST(SingleInstance, ALaterStartBesideAFirstStillStartingWaitsForItsMainLoop) {
  FirstStart first;
  ASSERT_TRUE(first.guard.acquire({"C:\\first"}));

  // The main loop has not run: a start whose bound for a starting first is over says so, at once.
  boost::asio::io_context later_loop;
  SingleInstanceGuard impatient(
      later_loop, first.data.path(), [](const SecondStart&) {}, hand_over_answer_within, instance_end_within,
      std::chrono::milliseconds(0));
  const auto refused = impatient.acquire({"C:\\impatient"});
  ASSERT_FALSE(refused);
  EXPECT_EQ(refused.error().code, platform::error_code::timeout);
  EXPECT_EQ(refused.error().message, "single instance: the running instance is still starting");

  // One that waits hands over once the main loop runs.
  std::thread main_loop([&] { first.loop.run_for(std::chrono::minutes(1)); });
  SingleInstanceGuard later(later_loop, first.data.path(), [](const SecondStart&) {});
  const auto role = later.acquire({"C:\\later"});
  main_loop.join();
  ASSERT_TRUE(role) << role.error().message;
  EXPECT_EQ(*role, InstanceRole::handed_over);
  ASSERT_TRUE(first.received);
  EXPECT_EQ(first.received->working_directory, "C:\\later");
  EXPECT_EQ(first.received->hand_over, platform::HandOver::answered);
}

}  // namespace
}  // namespace orivane::webshell
