/*
 * Opens the task manager in a simulated world and checks both the error text and the recorded
 * launch. Each case gets a fresh world, in which the program's file, the need for elevation, the
 * user's answer and a failing folder lookup are set before the call. A failed start must leave no
 * launch behind.
 */
#include "dock_tray/task_manager.hpp"

#include <gtest/gtest.h>

#include "support/sim_world.hpp"

namespace orivane::dock_tray {
namespace {

TEST(TaskManager, StartsDirectlyOrThroughConsentAndNamesEachFailure) {
  const struct {
    const char* name;
    bool present;
    bool required;
    bool declined;
    bool folder_fails;
    std::optional<std::string> error;
    // No value means that no start may be recorded; false is a direct start, true an elevated one.
    std::optional<bool> elevated;  // how the start was recorded
  } cases[] = {
      {"direct", true, false, false, false, std::nullopt, false},
      {"elevation accepted", true, true, false, false, std::nullopt, true},
      {"elevation declined", true, true, true, false, "已取消管理员授权，任务管理器未打开", std::nullopt},
      {"no system folder", true, false, false, true, "无法定位 Windows 系统目录", std::nullopt},
      {"missing program", false, false, false, false, "无法打开任务管理器：", std::nullopt},
      {"elevated start of a missing program", false, true, false, false, "无法以管理员身份打开任务管理器（错误 2）",
       std::nullopt},
  };
  for (const auto& c : cases) {
    testing::SimWorld world;
    if (c.present) world.put("C:\\Windows\\System32\\Taskmgr.exe", "not a host program");
    world.edit([&](boost::json::object& state) {
      // The answer matters just when elevation is required; the direct cases leave declined false.
      state["elevation"] = boost::json::object{{"required", c.required}, {"declined", c.declined}};
      if (c.folder_fails)
        state["failures"] = boost::json::parse(R"({"shell.system_folder": {"code": 2, "message": "x"}})");
    });
    const auto opened = open_task_manager(world.platform().shell);
    ASSERT_EQ(!opened, c.error.has_value()) << c.name;
    if (c.error) {
      // Compares the beginning alone, because the text for a missing program ends in a colon with
      // details after it. rfind from position 0 can match nowhere but at the start.
      EXPECT_EQ(opened.error().message.rfind(*c.error, 0), 0u) << c.name << ": " << opened.error().message;
    }
    const auto state = world.state();
    const auto& launches = state.at("launches").as_array();
    ASSERT_EQ(launches.size(), c.elevated ? 1u : 0u) << c.name;
    if (c.elevated) {
      EXPECT_EQ(launches[0].at("file"), "C:\\Windows\\System32\\Taskmgr.exe");
      EXPECT_EQ(launches[0].at("elevated").as_bool(), *c.elevated) << c.name;
    }
  }
}

}  // namespace
}  // namespace orivane::dock_tray
