/*
 * These tests drive the search commands through the command table, as a page would, and check both
 * the answer and what the simulated world recorded. SearchDesk registers the commands on a search
 * state that uses real threads, or refuses them when a test sets its flag. Work handed to a thread
 * can outlast the answer, so a test must stop the search or wait for the index before it looks at
 * the result.
 */
#include "search/search_commands.hpp"

#include <gtest/gtest.h>

#include <boost/json/parse.hpp>
#include <future>
#include <system_error>

#include "commands/dispatch.hpp"
#include "core/stop.hpp"
#include "items/launch.hpp"
#include "search/search_world.hpp"
#include "webshell/app.hpp"

namespace orivane::search {
namespace {

using testing::SimWorld;
namespace json = boost::json;

struct SearchDesk {
  SimWorld world;
  core::ManualClock clock;
  // Read each time a thread is asked for, so a test can switch it after the desk is built.
  bool refuse_threads = false;
  state::AppState state{"C:\\data", config::default_config(), true};
  webshell::Application app{{.announce = [](std::string_view) {}}};
  // The starter holds a pointer to this desk and the state is given its world and clock, so the
  // desk has to stay where it was built.
  std::shared_ptr<SearchState> search = std::make_shared<SearchState>(
      world.platform(), clock, [this](std::string name, std::function<void(core::StopToken)> body) {
        if (refuse_threads) throw std::system_error(std::make_error_code(std::errc::resource_unavailable_try_again));
        return start_named_thread(std::move(name), std::move(body));
      });
  std::shared_ptr<commands::CommandTable> table = std::make_shared<commands::CommandTable>();

  SearchDesk() {
    auto& platform = world.platform();
    const SearchContext context{
        state, search, [&platform](std::string_view target) { return items::launch_target_body(platform, target); },
        [&platform](std::string_view path) { items::reveal_in_explorer(platform, path); }};
    EXPECT_TRUE(register_search_commands(*table, context).ok());
  }

  // The answer: the value when resolved, or {"error": text} when rejected.
  json::value call(const std::string& name, std::string_view args = "{}") {
    // A std::promise can only be moved. Sharing it keeps the callback copyable and the promise
    // alive until the reply arrives, on whichever thread that is.
    auto answer = std::make_shared<std::promise<webshell::Reply>>();
    webshell::Invocation invocation{
        name, json::parse(args).as_object(), "collection",
        webshell::Resolver(name, [answer](webshell::Reply reply) { answer->set_value(std::move(reply)); })};
    EXPECT_TRUE(commands::dispatch_command(table, app, invocation)) << name;
    // Blocks until the command has answered; one that never resolves would hang the test here.
    auto reply = answer->get_future().get();
    if (reply.kind == webshell::Reply::Kind::rejected) return json::object{{"error", reply.value}};
    return reply.value;
  }

  // A list that the world has not written yet counts as 0, so a test can ask for it before
  // anything was recorded.
  std::size_t recorded(std::string_view list) {
    const auto world_state = world.state();
    const auto* found = world_state.if_contains(list);
    return found != nullptr && found->is_array() ? found->as_array().size() : 0;
  }
};

json::value rejected(std::string text) { return json::object{{"error", text}}; }

TEST(SearchCommands, RevealOnlyWhatExistsAtAFullPath) {
  SearchDesk desk;
  desk.world.put("C:\\Projects\\plan.txt", "");
  // A missing file, an empty path, two relative paths and one without a drive are all refused with
  // the same message, even where the file exists under C:.
  for (const auto* path : {"C:\\Projects\\gone.txt", "", "Projects", "Projects\\plan.txt", "\\Projects"}) {
    EXPECT_EQ(desk.call("search_reveal", json::serialize(json::object{{"path", path}})),
              rejected(std::string("找不到 ") + path));
  }
  EXPECT_EQ(desk.call("search_reveal", R"({"path": "C:\\Projects"})"), json::value(nullptr));
  desk.search->stop();  // joins the reveal
  // The count covers the whole test, so 1 also shows that the five refused paths revealed nothing.
  EXPECT_EQ(desk.recorded("reveals"), 1u);
}

TEST(SearchCommands, ThreadsThatCannotStartAreNeverFatal) {
  SearchDesk desk;
  desk.world.put("C:\\Projects\\plan.txt", "");
  desk.refuse_threads = true;
  // Warming up only prepares later searches, so a refused thread is no error for the caller. A
  // reveal that cannot run has to be rejected, because the user is waiting for it.
  EXPECT_EQ(desk.call("search_warm"), json::value(nullptr));
  EXPECT_EQ(desk.call("search_reveal", R"({"path": "C:\\Projects\\plan.txt"})"),
            rejected("无法打开所在位置，请稍后再试"));
  const auto reply = desk.call("search_global", R"({"query": "plan"})");
  EXPECT_EQ(reply.at("indexing"), json::value(true));
  // The mark of a running walk must be taken back when its thread fails to start, or later
  // searches would wait for a walk that does not exist.
  EXPECT_FALSE(desk.search->folder_walk_running());
  EXPECT_EQ(desk.recorded("reveals"), 0u);
}

TEST(SearchCommands, WarmUpBuildsBothIndexesOnce) {
  SearchDesk desk;
  testing::make_folders(desk.world, {"C:\\Projects\\Orbit"});
  EXPECT_EQ(desk.call("search_warm"), json::value(nullptr));
  // The second call comes while the first walk may still be running or has just stored its list;
  // both cases must answer alike.
  EXPECT_EQ(desk.call("search_warm"), json::value(nullptr));
  // The walk may still run: wait for every thread of the search.
  while (desk.search->with_index([](const SearchIndex& index) { return !index.folders_built; })) {
    // The index is read afresh on each turn, and the processor is given up in between so the walk
    // can get on.
    std::this_thread::yield();
  }
  const auto reply = desk.call("search_global", R"({"query": "orbit"})");
  EXPECT_EQ(reply.at("indexing"), json::value(false));
  ASSERT_EQ(reply.at("folders").as_array().size(), 1u);
  EXPECT_EQ(reply.at("folders").at(0).at("path"), json::value("C:\\Projects\\Orbit"));
}

TEST(SearchCommands, LaunchOpensTheTargetOrSaysWhyNot) {
  SearchDesk desk;
  desk.world.put("C:\\Projects\\plan.txt", "");
  EXPECT_EQ(desk.call("search_launch", R"({"target": "C:\\Projects\\plan.txt"})"), json::value(nullptr));
  EXPECT_EQ(desk.recorded("launches"), 1u);
  const auto missing = desk.call("search_launch", R"({"target": "C:\\Projects\\gone.txt"})");
  ASSERT_TRUE(missing.as_object().contains("error"));
  EXPECT_FALSE(missing.at("error").as_string().empty());
  // Still the one launch from before: a rejected target leaves no record.
  EXPECT_EQ(desk.recorded("launches"), 1u);
}

}  // namespace
}  // namespace orivane::search
