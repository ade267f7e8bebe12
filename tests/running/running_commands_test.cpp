#include "running/running_commands.hpp"

#include <gtest/gtest.h>

#include <boost/json/parse.hpp>
#include <future>

#include "commands/dispatch.hpp"
#include "support/running_world.hpp"

namespace orivane::running {
namespace {

struct CommandFixture {
  testing::SimWorld world;
  state::AppState state{"C:\\data", config::default_config(), true};
  webshell::Application app{{.announce = [](std::string_view) {}}};
  state::Desktop desktop{app, state, world.platform(), [] {}};
  std::shared_ptr<commands::CommandTable> table = std::make_shared<commands::CommandTable>();

  CommandFixture() { EXPECT_TRUE(register_running_commands(*table, desktop)); }

  // The answer: the value when resolved, or {"error": text} when rejected.
  boost::json::value call(const std::string& name, std::string_view args = "{}") {
    auto answer = std::make_shared<std::promise<webshell::Reply>>();
    webshell::Invocation invocation{
        name, boost::json::parse(args).as_object(), "switcher",
        webshell::Resolver(name, [answer](webshell::Reply reply) { answer->set_value(std::move(reply)); })};
    EXPECT_TRUE(commands::dispatch_command(table, app, invocation)) << name;
    auto reply = answer->get_future().get();
    if (reply.kind == webshell::Reply::Kind::rejected) return boost::json::object{{"error", reply.value}};
    return reply.value;
  }
};

TEST(RunningCommands, ActivationAnswersTheForegroundOrOneClearError) {
  CommandFixture f;
  testing::add_windows(f.world, {{0x500, 700, "Notes", "Notepad"}});
  EXPECT_EQ(f.call("activate_running_window", R"({"hwnd": "1280", "pid": 700})"),
            boost::json::parse(R"({"foreground": true})"));
  EXPECT_EQ(f.call("activate_running_window", R"({"hwnd": "1280", "pid": 701})"),
            boost::json::parse(R"({"error": "窗口已关闭"})"));
  // Arguments the contract does not allow are refused before anything runs.
  f.world.edit([](boost::json::object& state) { state["foreground"] = 0; });
  for (const char* args : {R"({"pid": 700})", R"({"hwnd": 1280, "pid": 700})", R"({"hwnd": "1280", "pid": "700"})"}) {
    const auto answer = f.call("activate_running_window", args);
    ASSERT_TRUE(answer.is_object() && answer.as_object().contains("error")) << args;
  }
  EXPECT_EQ(f.world.platform().windows.foreground(), std::nullopt);
}

TEST(RunningCommands, TheListAnswersInTheRecordsKeyOrder) {
  CommandFixture f;
  f.world.put("C:\\Apps\\Notes.exe", "MZ");
  testing::set_processes(f.world, {{"700", "C:\\Apps\\Notes.exe"}});
  testing::add_windows(f.world, {{0x500, 700, "Notes", "Notepad"}});
  const auto listed = f.call("list_running_windows");
  ASSERT_TRUE(listed.is_array()) << listed;
  ASSERT_EQ(listed.as_array().size(), 1u);
  std::vector<std::string> keys;
  for (const auto& [key, value] : listed.as_array()[0].as_object()) keys.emplace_back(key);
  EXPECT_EQ(keys, (std::vector<std::string>{"hwnd", "pid", "title", "appId", "appName", "exe", "icon", "minimized",
                                            "foreground"}));
}

}  // namespace
}  // namespace orivane::running
