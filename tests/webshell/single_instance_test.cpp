#include "webshell/services/single_instance.hpp"

#include <gtest/gtest.h>

#include <boost/asio/local/stream_protocol.hpp>
#include <boost/asio/write.hpp>
#include <chrono>
#include <optional>
#include <string>
#include <vector>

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

}  // namespace
}  // namespace orivane::webshell
