#include <gtest/gtest.h>

#include <boost/asio/executor_work_guard.hpp>
#include <chrono>
#include <optional>

#include "support/temp_folder.hpp"
#include "webshell/services/single_instance.hpp"

namespace orivane::webshell {
namespace {

// Fault guarded: the Windows build's guard listened on a local socket, which Wine refuses, so no start could be first.
// A later start hands its working folder to the first and is told to end; a guard in another folder is a first start.
TEST(SingleInstance, ALaterStartHandsItsFolderToTheFirstOnItsMainLoop) {
  const testing_support::TempFolder data;
  boost::asio::io_context first_loop;
  // The program's main loop always has work; this one must not stop while the hand-over is on its way.
  const auto keep_running = boost::asio::make_work_guard(first_loop);
  std::optional<SecondStart> received;
  SingleInstanceGuard first(first_loop, data.path(), [&](const SecondStart& start) {
    received = start;
    first_loop.stop();
  });
  const auto first_role = first.acquire({"C:\\first"});
  ASSERT_TRUE(first_role) << first_role.error().message;
  EXPECT_EQ(*first_role, InstanceRole::first);

  boost::asio::io_context second_loop;
  SingleInstanceGuard second(second_loop, data.path(),
                             [](const SecondStart&) { FAIL() << "the second start listens"; });
  const auto second_role = second.acquire({"C:\\Users\\Ann\\Desktop"});
  ASSERT_TRUE(second_role) << second_role.error().message;
  EXPECT_EQ(*second_role, InstanceRole::handed_over);

  first_loop.run_for(std::chrono::minutes(1));  // stopped by the hand-over; the bound only ends a failing run
  ASSERT_TRUE(received);
  EXPECT_EQ(received->working_directory, "C:\\Users\\Ann\\Desktop");

  const testing_support::TempFolder other_data;
  boost::asio::io_context other_loop;
  SingleInstanceGuard other(other_loop, other_data.path(), [](const SecondStart&) {});
  const auto other_role = other.acquire({"C:\\other"});
  ASSERT_TRUE(other_role) << other_role.error().message;
  EXPECT_EQ(*other_role, InstanceRole::first);
}

}  // namespace
}  // namespace orivane::webshell
