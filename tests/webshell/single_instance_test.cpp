#include "webshell/services/single_instance.hpp"

#include <gtest/gtest.h>

#include <atomic>
#include <boost/asio/executor_work_guard.hpp>
#include <boost/asio/local/stream_protocol.hpp>
#include <boost/asio/read_until.hpp>
#include <boost/asio/write.hpp>
#include <chrono>
#include <future>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "support/eventually.hpp"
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
  loop.poll();  // the main loop has run: later starts are answered

  const auto error = hand_over(loop, folder, "/later");
  ASSERT_FALSE(error) << error.message();
  loop.run_for(std::chrono::seconds(30));
  EXPECT_EQ(heard, std::vector<std::string>{"/later"});

  held.reset();
  EXPECT_TRUE(hand_over(loop, folder, "/after")) << "the ended guard still listens";
}

// What a later start reads after writing its line: the first's answer, or "" when the first dropped it unanswered.
std::string answer_to(local::socket& later, const std::string& cwd) {
  boost::system::error_code error;
  asio::write(later, asio::buffer(R"({"cwd":")" + cwd + "\"}\n"), error);
  EXPECT_FALSE(error) << error.message();
  std::string answer;
  asio::read_until(later, asio::dynamic_buffer(answer), '\n', error);
  return answer;
}

local::socket connected(asio::io_context& loop, const TempFolder& folder) {
  local::socket later(loop);
  later.connect(local::endpoint((folder / "instance.sock").string()));
  return later;
}

// Regression: the first answered "ok" from its listener's own thread, so beside a first whose main loop hung a later
// start ended with 0 and nothing showed; the first counted an answer merely written as received, so a later start
// that had given up could still bring the settings window up; up to the quit's last line it answered "ok", so a
// start right after a quit ended with nothing running; and while it still started it answered nothing, so a later
// start said that it did not answer. Now: "starting" until the main loop has run once; then no answer while the main
// loop does not take the hand-over; the main loop hears of a start once it acknowledged the answer; from the start of
// a quit, "ending".
TEST(SingleInstanceGuard, TheFirstAnswersOnceItsMainLoopTookTheHandOverAndActsOnTheAcknowledgement) {
  const TempFolder folder;
  asio::io_context loop;
  const auto keep_running = asio::make_work_guard(loop);
  std::vector<SecondStart> heard;
  std::atomic<bool> quitting{false};
  SingleInstanceGuard first(
      loop, folder.path(), [&](const SecondStart& start) { heard.push_back(start); }, std::chrono::milliseconds(300));
  first.end_with(quitting);
  const auto role = first.acquire({"/first"});
  ASSERT_TRUE(role) << role.error().message;

  asio::io_context later_loop;
  {
    // The main loop has not run yet: the program is still starting, and says so at once.
    auto later = connected(later_loop, folder);
    EXPECT_EQ(answer_to(later, "/early"), "starting\n");
  }
  ASSERT_GT(loop.poll(), 0U) << "the main loop's first turn";
  {
    // The main loop ran and no longer does: the hand-over is dropped unanswered once the bound has passed.
    auto later = connected(later_loop, folder);
    EXPECT_EQ(answer_to(later, "/hung"), "");
  }
  while (heard.empty() && loop.run_one_for(testing_support::generous_deadline) != 0) {
  }
  ASSERT_EQ(heard.size(), 1U);
  EXPECT_EQ(heard[0].working_directory, "/hung");
  EXPECT_EQ(heard[0].hand_over, platform::HandOver::abandoned);

  // From here the main loop runs beside the later starts, as the program's does.
  std::thread main_loop([&] { loop.run(); });
  const auto heard_now = [&] {
    std::promise<std::vector<SecondStart>> copy;
    asio::post(loop, [&] { copy.set_value(heard); });
    return copy.get_future().get();
  };
  {
    auto later = connected(later_loop, folder);
    EXPECT_EQ(answer_to(later, "/gave-up"), "ok\n");
  }  // closed without acknowledging
  {
    auto later = connected(later_loop, folder);
    EXPECT_EQ(answer_to(later, "/waiting"), "ok\n");
    asio::write(later, asio::buffer(std::string("ack\n")));
  }
  EXPECT_TRUE(testing_support::eventually([&] { return heard_now().size() == 3; }));
  quitting = true;
  {
    auto later = connected(later_loop, folder);
    EXPECT_EQ(answer_to(later, "/after-quit"), "ending\n");
  }
  const auto all = heard_now();
  loop.stop();
  main_loop.join();
  ASSERT_EQ(all.size(), 3U) << "the start told that the program ends was passed on";
  EXPECT_EQ(all[1].working_directory, "/gave-up");
  EXPECT_EQ(all[1].hand_over, platform::HandOver::abandoned);
  EXPECT_EQ(all[2].working_directory, "/waiting");
  EXPECT_EQ(all[2].hand_over, platform::HandOver::answered);
}

}  // namespace
}  // namespace orivane::webshell
