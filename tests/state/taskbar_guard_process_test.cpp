// The program with its taskbar guard: the taskbars come back however the program ends, and the dock tray's
// commands reach the guard.
#include <gtest/gtest.h>

#include <cstdlib>

#include "running_app.hpp"
#include "support/sim_world.hpp"

namespace orivane {
namespace {

using testing_support::eventually;
using testing_support::RunningApp;
using testing_support::TempFolder;

class TaskbarGuardApp : public ::testing::Test {
 protected:
  // Set here so that it is in place before a test body starts the program, and cleared in the
  // destructor so that later tests in this process do not see it.
  TaskbarGuardApp() { ::setenv("ORIVANE_TEST_TASKBAR", "1", 1); }
  ~TaskbarGuardApp() override { ::unsetenv("ORIVANE_TEST_TASKBAR"); }

  // The main taskbar's region: null while it is as Windows had it.
  std::string taskbar_region() {
    const auto state = sim.state();
    for (const auto& window : state.at("windows").as_array()) {
      // Serializing a JSON null gives the text null, which the tests compare with; a region that
      // is set gives other text.
      if (window.at("class") == "Shell_TrayWnd") return boost::json::serialize(window.at("region"));
    }
    // A missing window gets a text of its own, so it cannot pass for a restored taskbar.
    return "gone";
  }
  std::int64_t appbar() { return sim.platform().windows.appbar_state(); }

  testing::SimWorld sim;
  const TempFolder scratch;
};

TEST_F(TaskbarGuardApp, KillingTheProgramLeavesTheTaskbarsRestoredAndNoRecord) {
  const auto data = scratch / "data";
  RunningApp app(sim.root(), data, scratch);
  ASSERT_TRUE(eventually([&] { return taskbar_region() != "null"; })) << "the guard crops the taskbar";
  EXPECT_TRUE(std::filesystem::exists(data / "taskbar-recovery.json"));

  auto reply = app.invoke("overlay-0", "set_tray_dock", {{"on", true}});
  EXPECT_TRUE(reply["ok"].as_bool()) << boost::json::serialize(reply);
  EXPECT_TRUE(eventually([&] { return appbar() == 3; }));
  reply = app.invoke("overlay-0", "show_system_tray");
  EXPECT_TRUE(reply["ok"].as_bool()) << boost::json::serialize(reply);

  app.kill_now();
  // Both must hold in the same check: the region is null again, and the appbar state, which
  // set_tray_dock had moved to 3, is 2.
  EXPECT_TRUE(eventually([&] { return taskbar_region() == "null" && appbar() == 2; }));
  // Waited for separately, since the record may still exist at the moment the taskbar is already
  // back.
  EXPECT_TRUE(eventually([&] { return !std::filesystem::exists(data / "taskbar-recovery.json"); }));
}

TEST_F(TaskbarGuardApp, WithoutAGuardTheCommandsSaySo) {
  ::unsetenv("ORIVANE_TEST_TASKBAR");
  // The start has to follow the unsetenv, because the fixture's constructor has already set the
  // variable. The destructor clears it a second time, which does nothing for an absent name.
  RunningApp app(sim.root(), scratch / "data", scratch);
  const struct {
    const char* command;
    boost::json::object args;
    const char* error;
  } cases[] = {
      {"show_system_tray", {}, "系统任务栏未被本实例接管，请使用 Windows 原生任务栏"},
      {"set_tray_dock", {{"on", false}}, "系统任务栏未被本实例接管"},
  };
  for (const auto& c : cases) {
    auto reply = app.invoke("overlay-0", c.command, c.args);
    EXPECT_FALSE(reply["ok"].as_bool());
    EXPECT_NE(boost::json::serialize(reply).find(c.error), std::string::npos) << boost::json::serialize(reply);
  }
  EXPECT_EQ(taskbar_region(), "null");
  app.terminate();
}

}  // namespace
}  // namespace orivane
