#include "webshell/services/single_instance.hpp"

#include <gtest/gtest.h>

#include <boost/asio/executor_work_guard.hpp>
#include <boost/asio/local/stream_protocol.hpp>
#include <boost/asio/read_until.hpp>
#include <boost/asio/write.hpp>
#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "support/eventually.hpp"  // generous_deadline
#include "support/temp_folder.hpp"

namespace orivane::webshell {
namespace {

namespace asio = boost::asio;
using local = asio::local::stream_protocol;
using testing_support::TempFolder;

// What a later start does once it found the lock taken: connect beside the lock and write its line. (A second
// guard in this process cannot stand in for it: the lock belongs to the process, so it would win as well.)
boost::system::error_code hand_over(asio::io_context& loop, const TempFolder& folder, const std::string& cwd) {
  local::socket later(loop);
  boost::system::error_code error;
  later.connect(local::endpoint((folder / "instance.sock").string()), error);
  if (!error) asio::write(later, asio::buffer(R"({"cwd":")" + cwd + "\"}\n"), error);
  return error;
}

// Regression: the guard, handed out of the function that claimed it, was copied, and the end of the original
// closed the socket the copy listened on, so the running instance no longer heard later starts.
TEST(SingleInstanceGuard, AMovedGuardStillHearsLaterStartsUntilItEnds) {
  const TempFolder folder;
  asio::io_context loop;
  // The program's main loop always has work; this one must not stop while the hand-over is on its way.
  const auto keep_running = asio::make_work_guard(loop);
  std::vector<std::string> heard;
  std::optional<SingleInstanceGuard> held;
  {
    SingleInstanceGuard claimed(loop, folder.path(), [&](const SecondStart& start) {
      heard.push_back(start.working_directory);
      loop.stop();
    });
    const auto role = claimed.acquire({"/first"});
    ASSERT_TRUE(role) << role.error().message;
    ASSERT_EQ(*role, InstanceRole::first);
    held.emplace(std::move(claimed));
  }

  const auto error = hand_over(loop, folder, "/later");
  ASSERT_FALSE(error) << error.message();
  loop.run_for(std::chrono::seconds(30));
  EXPECT_EQ(heard, std::vector<std::string>{"/later"});

  held.reset();
  EXPECT_TRUE(hand_over(loop, folder, "/after")) << "the ended guard still listens";
}

// A later start waits for the first's answer (beside a stopped first it ended at once with 0, its line left unread),
// so the first must give it even while its main loop is still busy starting; what the later start asked for waits
// for the main loop.
TEST(SingleInstanceGuard, TheFirstAnswersWhileItsMainLoopIsBusy) {
  const TempFolder folder;
  asio::io_context loop;
  const auto keep_running = asio::make_work_guard(loop);
  std::vector<SecondStart> heard;
  SingleInstanceGuard first(loop, folder.path(), [&](const SecondStart& start) { heard.push_back(start); });
  const auto role = first.acquire({"/first"});
  ASSERT_TRUE(role) << role.error().message;

  asio::io_context later_loop;
  local::socket waiting(later_loop);
  boost::system::error_code error;
  waiting.connect(local::endpoint((folder / "instance.sock").string()), error);
  ASSERT_FALSE(error) << error.message();
  asio::write(waiting, asio::buffer(std::string(R"({"cwd":"/waiting"})") + "\n"), error);
  ASSERT_FALSE(error) << error.message();
  std::string answer;
  asio::async_read_until(waiting, asio::dynamic_buffer(answer), '\n',
                         [&](boost::system::error_code read, std::size_t) { error = read; });
  later_loop.run_for(testing_support::generous_deadline);  // ends with the answer; the bound only ends a failing run
  EXPECT_FALSE(error) << error.message();
  EXPECT_EQ(answer, "ok\n") << "no answer while the first's main loop did not run";

  EXPECT_TRUE(heard.empty());
  loop.run_one_for(testing_support::generous_deadline);
  ASSERT_EQ(heard.size(), 1U);
  EXPECT_EQ(heard[0].working_directory, "/waiting");
  EXPECT_EQ(heard[0].hand_over, platform::HandOver::answered);
}

}  // namespace
}  // namespace orivane::webshell
