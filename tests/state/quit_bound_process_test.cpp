// The quit's bound: whatever call of the operating system hangs while the program runs, a quit ends, saves what
// was acknowledged and takes its tray icon down, and the log names what it left running.
#include <gtest/gtest.h>

#include <boost/json.hpp>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "config/json_form.hpp"
#include "core/json/json.hpp"
#include "program/shutdown.hpp"
#include "quitting.hpp"
#include "running_app.hpp"
#include "support/eventually.hpp"
#include "support/occurrences.hpp"
#include "support/sim_world.hpp"

namespace orivane {
namespace {

using testing_support::has_window_of_class;
using testing_support::occurrences;
using testing_support::quit_by;
using testing_support::QuitBy;
using testing_support::read_text_file;
using testing_support::RunningApp;
using testing_support::TempFolder;

// One operation of the world that hangs, what in the running program meets it, and what the quit's log names as
// left running because of it.
struct Hang {
  const char* name;
  const char* operation;
  bool windows_follows_spaces;  // ORIVANE_TEST_SPACES=1: a switch changes the Desktop folder and the wallpaper
  std::function<void(RunningApp&, testing::SimWorld&)> meet;
  const char* left_running;
};

void switch_to(RunningApp& app, const char* id) {
  app.call_without_waiting("settings", "switch_space", {{"id", id}}, 1);
}

const std::vector<Hang>& hangs() {
  static const std::vector<Hang> table{
      {"NewDesktopFileWhileTheDesktopLookupHangs", "known_folders.path", false,
       [](RunningApp&, testing::SimWorld& sim) { sim.put("C:\\Users\\user\\Desktop\\new.txt", "new"); },
       "left to the process's end: the workers"},
      {"TraysOrganiseWhileTheDesktopLookupHangs", "known_folders.path", false,
       [](RunningApp& app, testing::SimWorld&) { app.post_control("/shell/tray/menu?id=organize"); },
       "commands still running after 3 s are left to the process's end: organize"},
      {"OrganiseCommandWhileTheDesktopLookupHangs", "known_folders.path", false,
       [](RunningApp& app, testing::SimWorld&) {
         app.call_without_waiting("settings", "organize_now", {{"full", false}}, 1);
       },
       "commands still running after 3 s are left to the process's end: organize_now"},
      {"SpaceSwitchWhoseDesktopRedirectHangs", "known_folders.redirect", true,
       [](RunningApp& app, testing::SimWorld&) { switch_to(app, "away"); },
       "left to the process's end: the Desktop folder's and wallpaper's restore"},
      {"SpaceSwitchWhoseWallpaperSetHangs", "wallpaper.set", true,
       [](RunningApp& app, testing::SimWorld&) { switch_to(app, "painted"); },
       "left to the process's end: the Desktop folder's and wallpaper's restore"},
      {"MonitorListOfTheWatchdogHangs", "monitors.list", false, [](RunningApp&, testing::SimWorld&) {},
       "left to the process's end: the workers"},
  };
  return table;
}

config::Space space(std::string id, std::string path, bool sync_system, std::optional<std::string> wallpaper) {
  config::Space out;
  out.id = id;
  out.name = std::move(id);
  out.path = std::move(path);
  out.sync_system = sync_system;
  out.own_dock = wallpaper.has_value();
  out.wallpaper = std::move(wallpaper);
  return out;
}

// Two spaces besides the system one: "away" moves the Desktop folder, "painted" only sets its own wallpaper.
void write_spaces_configuration(testing::SimWorld& sim, const std::filesystem::path& data) {
  sim.edit([](boost::json::object& state) { state["wallpaper"] = "C:\\Pictures\\home.png"; });
  sim.put("C:\\Pictures\\home.png", "home");
  sim.put("C:\\Pictures\\work.png", "work");
  config::Config config;
  config.system_desktop = testing::SimWorld::desktop;
  config.spaces.push_back(space("away", "C:\\Spaces\\Away", true, std::nullopt));
  config.spaces.push_back(space("painted", "C:\\Spaces\\Painted", false, "C:\\Pictures\\work.png"));
  std::filesystem::create_directories(data);
  std::ofstream(data / "config.json") << core::json::write_text(config, core::json::Layout::indented);
}

std::uint64_t hung_calls(testing::SimWorld& sim) {
  const auto state = sim.state();
  const auto* hung = state.if_contains("hung_calls");
  return hung != nullptr ? hung->to_number<std::uint64_t>() : 0;
}

// The desktop guards a run started meet the same hang when they put the Desktop back after it: they are ended once
// the run has ended (made before the run, so gone after it, a failed test's too), as the test started them.
struct DesktopGuardsEnded {
  std::string parent;  // the run's process id, once known
  ~DesktopGuardsEnded() {
    if (parent.empty()) return;
    const std::string wanted = std::string("--desktop-guard") + '\0' + parent + '\0';
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator("/proc", error)) {
      std::ifstream in(entry.path() / "cmdline", std::ios::binary);
      const std::string line((std::istreambuf_iterator<char>(in)), {});
      if (line.find(wanted) != std::string::npos) ::kill(std::stoi(entry.path().filename().string()), SIGKILL);
    }
  }
};

class QuitBound : public ::testing::TestWithParam<std::tuple<std::size_t, QuitBy>> {};

// Regression: the quit restored the Desktop under the space switch's journal lock and saved under the main lock,
// and a refresh scanned under the main lock, so one call of the operating system that hung held the quit for
// good: a new Desktop file or an organise while the Desktop folder's lookup hung, or a space switch whose Desktop
// redirect or wallpaper set hung, kept the program running (with its tray icon) long after SIGTERM or the tray's
// quit, and the change acknowledged just before was never saved; a hung watchdog held the joins. Now each case
// ends with 0, the setting acknowledged after the hang saved by the quit, the icon gone and the log naming what
// was left running. The test waits for the hang and the end, never for a time.
TEST_P(QuitBound, EveryQuitEndsAndSavesWhateverHangs) {
  const auto& [index, quit] = GetParam();
  const Hang& hang = hangs()[index];
  testing::SimWorld sim;
  const TempFolder scratch;
  const auto data = scratch / "data";
  std::vector<std::string> variables;
  if (hang.windows_follows_spaces) {
    write_spaces_configuration(sim, data);
    variables.push_back("ORIVANE_TEST_SPACES=1");
  }
  DesktopGuardsEnded guards;
  RunningApp app(sim.root(), data, scratch, RunningApp::Wait::for_address, variables);
  guards.parent = app.pid();
  auto reply = app.open_settings_when_ready();
  ASSERT_TRUE(reply.at("value").at("ready").as_bool());
  ASSERT_TRUE(has_window_of_class(sim, "OrivaneNotifyIcon"));

  sim.edit([&](boost::json::object& state) {
    state["failures"].as_object()[hang.operation] = boost::json::object{{"hang", true}};
  });
  hang.meet(app, sim);
  ASSERT_TRUE(testing_support::eventually([&] { return hung_calls(sim) >= 1; })) << hang.name << ": nothing hung";

  // A change the pages make while the call hangs is answered, and so acknowledged.
  boost::json::object settings = reply.at("value").at("config").at("settings").as_object();
  const std::uint32_t icon_size = settings.at("iconSize").to_number<std::uint32_t>() + 8;
  settings["iconSize"] = icon_size;
  const auto updated = app.invoke("settings", "update_settings", {{"settings", settings}});
  ASSERT_TRUE(updated.at("ok").as_bool()) << boost::json::serialize(updated);

  quit_by(app, quit);
  const int status = app.wait_for_exit();
  ASSERT_EQ(status, 0) << hang.name << "\n" << app.output() << app.standard_error();
  const std::string log = read_text_file(data / "orivane.log");
  EXPECT_EQ(occurrences(log, program::shutdown_log_line), 1u) << log;
  EXPECT_NE(log.find(hang.left_running), npos) << hang.name << "\n" << log;
  const auto saved = config::parse_config(read_text_file(data / "config.json"));
  ASSERT_TRUE(saved) << saved.error().message;
  EXPECT_EQ(saved->settings.icon_size, icon_size) << "the acknowledged change was saved";
  EXPECT_FALSE(has_window_of_class(sim, "OrivaneNotifyIcon")) << "the tray icon was taken down";
  EXPECT_EQ(app.sanitizer_report(), "");
}

// Regression: in test mode the data folder's lock waited 2 s while a quit may take its bound, so a start right after
// the quit of a busy run (`scripts/run --again` after Ctrl+C) ended with "正由另一个运行中的 Orivane 使用". Here the
// first run's watchdog hangs, so its quit takes its full bound; a second start on the same folder, made as the first
// is asked to end, waits for it and runs.
TEST(QuitBoundStart, AStartRightAfterABusyQuitWaitsForItAndRuns) {
  testing::SimWorld sim;
  const TempFolder scratch;
  const TempFolder first_output;
  const TempFolder second_output;
  const auto data = scratch / "data";
  RunningApp first(sim.root(), data, first_output);
  ASSERT_TRUE(first.open_settings_when_ready().at("value").at("ready").as_bool());
  sim.edit([](boost::json::object& state) {
    state["failures"].as_object()["monitors.list"] = boost::json::object{{"hang", true}};
  });
  ASSERT_TRUE(testing_support::eventually([&] { return hung_calls(sim) >= 1; })) << "the watchdog hangs";
  // The hung call stays hung; the next start must not meet it.
  sim.edit([](boost::json::object& state) { state["failures"] = boost::json::object{}; });

  first.terminate();
  RunningApp second(sim.root(), data, second_output, RunningApp::Wait::for_start);
  ASSERT_TRUE(testing_support::eventually([&] {
    return second.ended() ||
           read_text_file(second_output / "out").find("orivane: page overlay-0 ") != std::string::npos;
  }));
  ASSERT_FALSE(second.ended()) << second.standard_error();
  EXPECT_EQ(first.wait_for_exit(), 0);
  EXPECT_NE(read_text_file(data / "orivane.log").find("left to the process's end: the workers"), npos);
  second.terminate();
  EXPECT_EQ(second.wait_for_exit(), 0) << second.output() << second.standard_error();
}

std::string case_name(const ::testing::TestParamInfo<QuitBound::ParamType>& info) {
  const auto& [index, quit] = info.param;
  return std::string(hangs()[index].name) + (quit == QuitBy::termination_signal ? "_BySignal" : "_ByTray");
}

INSTANTIATE_TEST_SUITE_P(Hangs, QuitBound,
                         ::testing::Combine(::testing::Range<std::size_t>(0, hangs().size()),
                                            ::testing::Values(QuitBy::termination_signal, QuitBy::tray_menu)),
                         case_name);

}  // namespace
}  // namespace orivane
