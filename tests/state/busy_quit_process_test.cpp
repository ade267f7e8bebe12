// Quitting while the program's workers are busy: the end must wait for every
// thread that reads the program's state or its tables, whichever way the quit
// comes.
#include <gtest/gtest.h>

#include <algorithm>
#include <boost/json.hpp>
#include <string>

#include "busy_world.hpp"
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

// Regression: the process ended by running its exit handlers while commands of
// the blocking pool, the tray's threads and the search's threads still ran, and
// they read objects the handlers had destroyed (the records' field tables, the
// running windows' cache, the command contract): AddressSanitizer reported a
// heap-use-after-free in some of these rounds, and the optimised build ended
// with SIGSEGV. Each round starts the program, three pages send bursts of calls
// that keep each kind of worker busy, and the program is quit at once, by the
// system's request and by the tray's quit in turn: it ends with 0, logs its
// shutdown once, and no sanitizer reports.
TEST(BusyQuit, EndsCleanlyWhileEveryKindOfWorkerIsBusy) {
  constexpr int rounds = 40;
  constexpr int burst = 60;
  testing::SimWorld sim;
  testing_support::make_busy_world(sim);
  for (int round = 0; round < rounds; ++round) {
    const QuitBy quit = round % 2 == 0 ? QuitBy::termination_signal : QuitBy::tray_menu;
    const TempFolder scratch;
    RunningApp app(sim.root(), scratch / "data", scratch);
    testing_support::keep_pages_busy(app, burst);
    quit_by(app, quit);
    const int status = app.wait_for_exit();
    const std::string report = app.sanitizer_report();
    ASSERT_EQ(status, 0) << "round " << round << ":\n" << app.output() << app.standard_error() << report;
    ASSERT_EQ(report, "") << "round " << round;
    EXPECT_EQ(occurrences(read_text_file(scratch / "data" / "orivane.log"), program::shutdown_log_line), 1u);
  }
}

// Regression: the end waited for the blocking pool with no bound, so a command that never returned (an item on a
// disconnected network drive being opened) held the quit for good, with the tray icon shown. Here the open hangs;
// a quit by the system's request and one by the tray's menu each end with 0, the configuration saved, the tray
// icon gone and the hung command named in the log. The test waits for the process's end, not for a time.
TEST(BusyQuit, ACommandThatNeverReturnsDoesNotHoldTheQuit) {
  const std::string plan = "C:\\Users\\user\\Desktop\\plan.txt";
  for (const QuitBy quit : {QuitBy::termination_signal, QuitBy::tray_menu}) {
    testing::SimWorld sim;
    sim.put(plan, "x");
    sim.edit([](boost::json::object& state) {
      state["failures"].as_object()["shell.open"] = boost::json::object{{"hang", true}};
    });
    const TempFolder scratch;
    RunningApp app(sim.root(), scratch / "data", scratch);
    app.wait_for_line("orivane: page pie ");
    ASSERT_TRUE(has_window_of_class(sim, "OrivaneNotifyIcon"));
    app.call_without_waiting("pie", "search_launch", {{"target", plan}}, 1);
    ASSERT_TRUE(testing_support::eventually([&] {
      const auto state = sim.state();
      const auto* hung = state.if_contains("hung_calls");
      return hung != nullptr && *hung == 1;
    })) << "the open is under way";
    quit_by(app, quit);
    const int status = app.wait_for_exit();
    ASSERT_EQ(status, 0) << app.output() << app.standard_error();
    EXPECT_NE(app.output().find("orivane: exit 0\n"), std::string::npos) << app.output();
    const std::string log = read_text_file(scratch / "data" / "orivane.log");
    EXPECT_EQ(occurrences(log, program::shutdown_log_line), 1u) << log;
    EXPECT_EQ(occurrences(log,
                          "shutdown: commands still running after 3 s are left to the process's end: "
                          "search_launch\n"),
              1u)
        << log;
    EXPECT_FALSE(has_window_of_class(sim, "OrivaneNotifyIcon")) << "the tray icon was taken down";
    EXPECT_EQ(app.sanitizer_report(), "");
  }
}

}  // namespace
}  // namespace orivane
