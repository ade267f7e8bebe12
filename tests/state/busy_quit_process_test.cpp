// Quitting while the program's workers are busy: the end must wait for every
// thread that reads the program's state or its tables, whichever way the quit
// comes.
#include <gtest/gtest.h>

#include <boost/json.hpp>
#include <boost/system/system_error.hpp>
#include <string>
#include <vector>

#include "program/shutdown.hpp"
#include "running_app.hpp"
#include "support/occurrences.hpp"
#include "support/running_world.hpp"
#include "support/sim_world.hpp"

namespace orivane {
namespace {

using testing_support::occurrences;
using testing_support::read_text_file;
using testing_support::RunningApp;
using testing_support::TempFolder;

// Other programs' windows for the running-windows list, Windows 11 for the
// dock's tray (the program's own tray host then runs, beside the watch that
// follows it), and files for the search to index.
void make_busy_world(testing::SimWorld& sim) {
  std::vector<testing::OtherWindow> windows;
  boost::json::object processes;
  for (std::uint32_t n = 0; n < 12; ++n) {
    const std::string exe = "C:\\Apps\\App" + std::to_string(n) + ".exe";
    sim.put(exe, "MZ");
    processes[std::to_string(700 + n)] = exe;
    windows.push_back({0x500 + n, 700 + n, "Window " + std::to_string(n)});
  }
  testing::set_processes(sim, std::move(processes));
  testing::add_windows(sim, windows);
  for (int n = 0; n < 40; ++n) sim.put("C:\\Users\\user\\Desktop\\plan " + std::to_string(n) + ".txt", "x");
  sim.edit([](boost::json::object& state) {
    auto& version = state["registry"].as_object()["HKLM\\SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion"];
    if (!version.is_object()) version = boost::json::object{};
    version.as_object()["CurrentBuildNumber"] = boost::json::object{{"type", "REG_SZ"}, {"data", "22631"}};
    auto& all = state["windows"].as_array();
    for (auto it = all.begin(); it != all.end();) {
      it = it->at("class").as_string() == "ToolbarWindow32" ? all.erase(it) : it + 1;
    }
  });
}

enum class QuitBy { termination_signal, tray_menu };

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
  make_busy_world(sim);
  for (int round = 0; round < rounds; ++round) {
    const QuitBy quit = round % 2 == 0 ? QuitBy::termination_signal : QuitBy::tray_menu;
    const TempFolder scratch;
    RunningApp app(sim.root(), scratch / "data", scratch);
    for (const char* label : {"overlay-0", "switcher", "pie"})
      app.wait_for_line("orivane: page " + std::string(label) + " ");
    app.call_without_waiting("overlay-0", "get_tray_dock", {}, burst);
    app.call_without_waiting("switcher", "list_running_windows", {}, burst);
    app.call_without_waiting("pie", "search_global", {{"query", "plan"}}, burst);
    if (quit == QuitBy::termination_signal) {
      app.terminate();
    } else {
      try {
        app.post_control("/shell/tray/menu?id=quit");
      } catch (const boost::system::system_error&) {
        // The program may end before its answer reaches the control page.
      }
    }
    const int status = app.wait_for_exit();
    const std::string report = app.sanitizer_report();
    ASSERT_EQ(status, 0) << "round " << round << ":\n" << app.output() << app.standard_error() << report;
    ASSERT_EQ(report, "") << "round " << round;
    EXPECT_EQ(occurrences(read_text_file(scratch / "data" / "orivane.log"), program::shutdown_log_line), 1u);
  }
}

}  // namespace
}  // namespace orivane
