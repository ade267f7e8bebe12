// The client against real host processes of the built program, on the simulated world's menus.
#include "shellmenu/client.hpp"

#include <gtest/gtest.h>

#include <future>

#include "core/manual_clock.hpp"
#include "shellmenu/host.hpp"
#include "shellmenu/menu_world.hpp"
#include "support/eventually.hpp"
#include "support/test_log.hpp"

namespace orivane::shellmenu {
namespace {

using testing::icon_folder;
using testing::MenuWorld;
using testing::note_path;

using testing_support::test_log_file;
using testing_support::test_log_lines;

// Holds a client whose host is the built program, started as a real process. Members are
// constructed in order, so the world and the clock must stay above the client that is built from
// them. The client's time-outs run on the manual clock, so a test reaches them by advancing it.
class ClientTest : public ::testing::Test {
 protected:
  ClientTest() { (void)test_log_file(); }

  core::Result<Response> list() { return client.request(ItemsRequest{note_path, false}, items_timeout); }
  // Invokes at the fixed point (3, 4), which the first test looks for in the recorded runs.
  core::Result<Response> run(std::uint32_t id, const std::string& token, const std::string& path = note_path) {
    return client.request(InvokeRequest{id, 3, 4, path, token}, invoke_timeout);
  }
  // Gives 0 when no top-level entry has the label, without failing the test itself.
  static std::uint32_t id_of(const Response& reply, std::string_view label) {
    for (const auto& item : reply.items) {
      if (item.label == label) return item.id;
    }
    return 0;
  }
  // Replaces the whole behaviour script with one entry for .txt, the type of note_path.
  // behave("{}") therefore gives {".txt": {}} and takes an earlier delay away.
  void behave(const std::string& behaviour) { world.script_key("behaviour", R"({".txt": )" + behaviour + "}"); }

  MenuWorld world{platform::PlatformOptions{.self_executable = ORIVANE_EXE}};
  core::ManualClock clock;
  ShellMenuClient client{world.platform().processes, world.platform().context_menus, icon_folder, clock};
};

TEST_F(ClientTest, OneHostServesListingAndSeveralInvokesOfItsMenuOnly) {
  // No menu has been listed yet, so there is nothing for an id to refer to.
  const auto early = run(1, "");
  ASSERT_FALSE(early);
  EXPECT_EQ(early.error().message, stale_menu_text);

  const auto listed = list();
  ASSERT_TRUE(listed) << listed.error().message;
  const auto host = client.host_process_id();
  ASSERT_TRUE(host);
  EXPECT_TRUE(run(id_of(*listed, "复制"), listed->token));
  EXPECT_TRUE(run(id_of(*listed, "打开"), listed->token));
  // Id and token are right and only the path differs: an invoke must also name the item whose menu
  // was listed. The refusal does not cost the host its life.
  const auto other = run(id_of(*listed, "复制"), listed->token, "C:\\Users\\user\\Desktop\\other.txt");
  ASSERT_FALSE(other);
  EXPECT_EQ(other.error().message, stale_menu_text);
  EXPECT_EQ(client.host_process_id(), host) << "the same host serves every request";

  const auto runs = world.invocations();
  // The early invoke and the one for the other file left no trace.
  ASSERT_EQ(runs.size(), 2u);
  EXPECT_EQ(runs[0].at("verb"), "copy");
  EXPECT_EQ(runs[1].at("verb"), "open");
  EXPECT_EQ(runs[1].at("point"), (boost::json::array{3, 4}));
}

TEST_F(ClientTest, AHandlerSlowerThanTheTimeOutCostsOneMenuAndTheNextRequestGetsAFreshHost) {
  // Starts a host first, so that its process id can be compared with the later one.
  ASSERT_TRUE(list());
  const auto first_host = client.host_process_id();
  behave(R"({"delay_ms": 2000})");
  const auto timeouts = test_log_lines(timeout_log);
  auto waiting = std::async(std::launch::async, [&] { return list(); });
  // Advance only once the request is waiting on the clock. Sooner, its deadline would be counted
  // from the already advanced time and would not be reached.
  clock.await_waiting(1);
  clock.advance(items_timeout);
  const auto slow = waiting.get();
  ASSERT_FALSE(slow);
  EXPECT_EQ(slow.error().message, timeout_text);
  EXPECT_EQ(test_log_lines(timeout_log), timeouts + 1);
  EXPECT_FALSE(client.host_process_id()) << "the hung host is killed and dropped";

  // The delay is stored in the world, not in the killed host, so a fresh host would be just as
  // slow if it stayed.
  behave("{}");
  const auto again = list();
  ASSERT_TRUE(again) << again.error().message;
  EXPECT_NE(client.host_process_id(), first_host);
}

TEST_F(ClientTest, ACrashGivesTheTextAndOneLogLineAndTheHostIsReplaced) {
  // "once" removes the behaviour after it has run; without it the replacement host would crash
  // too.
  behave(R"({"crash": true, "once": true})");
  // Log lines are compared with a count taken beforehand, since other tests may have written the
  // same line.
  const auto crashes = test_log_lines(crash_log);
  const auto crashed = list();
  ASSERT_FALSE(crashed);
  EXPECT_EQ(crashed.error().message, crash_text);
  EXPECT_EQ(test_log_lines(crash_log), crashes + 1);
  EXPECT_TRUE(list());
}

TEST_F(ClientTest, AHostThatEndedCleanlyAsTheRequestCameIsReplacedAndAskedAgainWithoutALogLine) {
  ASSERT_TRUE(list());
  // Exit code 0 is a normal end, so the client repeats the request on a new host by itself. After
  // a crash the caller gets the error instead.
  behave(R"({"exit": 0, "once": true})");
  const auto crashes = test_log_lines(crash_log);
  const auto retried = list();
  ASSERT_TRUE(retried) << retried.error().message;
  EXPECT_FALSE(retried->items.empty());
  EXPECT_EQ(test_log_lines(crash_log), crashes);
}

TEST_F(ClientTest, ARequestQueuedBehindAnotherCountsItsWaitInItsOwnTimeOut) {
  behave(R"({"delay_ms": 2000})");
  auto first = std::async(std::launch::async, [&] {
    // native_timeout must be longer than items_timeout: the advance below has to expire the second
    // request and leave this one waiting.
    return client.request(ItemsRequest{note_path, false}, native_timeout);
  });
  clock.await_waiting(1);
  auto second = std::async(std::launch::async, [&] { return list(); });
  // Two waiters mean that the queued request has started its own deadline while the first still
  // holds the host.
  clock.await_waiting(2);
  clock.advance(items_timeout);
  const auto queued = second.get();
  ASSERT_FALSE(queued);
  EXPECT_EQ(queued.error().message, timeout_text);
  EXPECT_TRUE(first.get()) << "the request in front is not disturbed";
}

TEST(ShellMenuHostProcess, EndsWhenItsParentEnds) {
  MenuWorld world{platform::PlatformOptions{.self_executable = ORIVANE_EXE}};
  auto& processes = world.platform().processes;
  // This host serves only as a process that can be killed; the second one is told that it is its
  // parent.
  auto parent = processes.spawn_self({"--shell-menu-host", std::to_string(processes.own_process_id()), icon_folder});
  ASSERT_TRUE(parent) << parent.error().message;
  auto host = processes.spawn_self({"--shell-menu-host", std::to_string((*parent)->id()), icon_folder});
  ASSERT_TRUE(host) << host.error().message;
  ASSERT_TRUE((*host)->write_line(write_request(ItemsRequest{note_path, false})));
  // A reply proves that the host is up and serving before its parent goes away.
  auto reply = (*host)->read_line(testing_support::generous_deadline);
  ASSERT_TRUE(reply && *reply);
  EXPECT_TRUE(read_response(**reply)->ok);
  (*parent)->kill();
  EXPECT_EQ((*host)->wait_exit(testing_support::generous_deadline), 0) << "its input is still open";
}

TEST(ShellMenuHostProcess, EndsAtTheEndOfItsInput) {
  MenuWorld world{platform::PlatformOptions{.self_executable = ORIVANE_EXE}};
  auto& processes = world.platform().processes;
  // The parent is the test process, which lives on, so only the closed input can end this host.
  auto host = processes.spawn_self({"--shell-menu-host", std::to_string(processes.own_process_id()), icon_folder});
  ASSERT_TRUE(host) << host.error().message;
  (*host)->close_input();
  EXPECT_EQ((*host)->wait_exit(testing_support::generous_deadline), 0);
}

}  // namespace
}  // namespace orivane::shellmenu
