#include "commands/dispatch.hpp"

#include <gtest/gtest.h>

#include <boost/json/parse.hpp>
#include <future>

namespace orivane::commands {
namespace {

using webshell::Reply;

// Calls a command the way the shell does and returns the answer (waiting for asynchronous ones).
struct Harness {
  webshell::Application app{{.announce = [](std::string_view) {}}};
  std::shared_ptr<CommandTable> table = std::make_shared<CommandTable>();

  std::optional<Reply> call(const std::string& name, std::string_view args = "{}") {
    auto answer = std::make_shared<std::promise<Reply>>();
    auto answers = std::make_shared<std::atomic<int>>(0);
    webshell::Invocation invocation{name, boost::json::parse(args).as_object(), "settings",
                                    webshell::Resolver(name, [answer, answers](Reply reply) {
                                      if (answers->fetch_add(1) == 0) answer->set_value(std::move(reply));
                                    })};
    if (!dispatch_command(table, app, invocation)) return std::nullopt;
    auto reply = answer->get_future().get();
    EXPECT_EQ(answers->load(), 1);
    return reply;
  }
};

TEST(Dispatch, MatchesNamesExactly) {
  Harness harness;
  ASSERT_TRUE(
      harness.table->add("search_warm", [](CommandCall&) -> CommandOutcome { return boost::json::value(nullptr); })
          .ok());
  EXPECT_TRUE(harness.call("search_warm").has_value());
  EXPECT_FALSE(harness.call("Search_warm").has_value());
  EXPECT_FALSE(harness.call("search_warm ").has_value());
  // In the contract but without a body: not in the table.
  EXPECT_FALSE(harness.call("get_state").has_value());
}

TEST(Dispatch, AnswersResultsBodyTextsAndArgumentTextsOnce) {
  Harness harness;
  int runs = 0;
  ASSERT_TRUE(harness.table
                  ->add("save_ball",
                        [&runs](CommandCall& call) -> CommandOutcome {
                          ++runs;
                          if (call.args.integer("x") < 0) return core::user_error("悬浮球不能放在屏幕外");
                          return boost::json::value(call.args.integer("x") + call.args.integer("y"));
                        })
                  .ok());
  const auto sum = harness.call("save_ball", R"({"x": 2, "y": 3})");
  EXPECT_EQ(sum->kind, Reply::Kind::resolved);
  EXPECT_EQ(sum->value, boost::json::value(5));

  const auto refused = harness.call("save_ball", R"({"x": -2, "y": 3})");
  EXPECT_EQ(refused->kind, Reply::Kind::rejected);
  EXPECT_EQ(refused->value, boost::json::value("悬浮球不能放在屏幕外"));

  const auto missing = harness.call("save_ball", R"({"x": 10})");
  EXPECT_EQ(missing->value, boost::json::value("command save_ball missing required key y"));
  EXPECT_EQ(runs, 2) << "a refused argument must stop the body from running";
}

TEST(Dispatch, RunsAsynchronousCommandsOnTheBlockingPool) {
  Harness harness;
  std::promise<std::thread::id> body_thread;
  ASSERT_TRUE(harness.table
                  ->add("launch_item",
                        [&body_thread](CommandCall& call) -> CommandOutcome {
                          body_thread.set_value(std::this_thread::get_id());
                          return boost::json::value(call.args.text("id"));
                        })
                  .ok());
  const auto reply = harness.call("launch_item", R"({"id": "c:\\a.lnk"})");
  EXPECT_EQ(reply->value, boost::json::value("c:\\a.lnk"));
  EXPECT_TRUE(body_thread.get_future().get() != std::this_thread::get_id());
}

TEST(Dispatch, RegistersOnlyContractCommandsOnce) {
  CommandTable table;
  const auto body = [](CommandCall&) -> CommandOutcome { return boost::json::value(nullptr); };
  EXPECT_FALSE(table.add("no_such_command", body).ok());
  EXPECT_TRUE(table.add("quit_app", body).ok());
  EXPECT_FALSE(table.add("quit_app", body).ok());
}

TEST(Resolver, AnswersOnceAndRejectsWhenDroppedUnanswered) {
  std::vector<Reply> replies;
  {
    webshell::Resolver resolver("x", [&replies](Reply reply) { replies.push_back(std::move(reply)); });
    resolver.resolve(1);
    resolver.reject("late");
  }
  {
    webshell::Resolver dropped("y", [&replies](Reply reply) { replies.push_back(std::move(reply)); });
  }
  ASSERT_EQ(replies.size(), 2u);
  EXPECT_EQ(replies[0].kind, Reply::Kind::resolved);
  EXPECT_EQ(replies[1].kind, Reply::Kind::rejected);
  EXPECT_EQ(replies[1].value, boost::json::value("command y ended without an answer"));
}

}  // namespace
}  // namespace orivane::commands
