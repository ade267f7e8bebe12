// Quitting while the program's workers are busy: the end must wait for every
// thread that reads the program's state or its tables, whichever way the quit
// comes.
#include <gtest/gtest.h>

#include <boost/json.hpp>
#include <boost/system/system_error.hpp>
#include <string>

#include "busy_world.hpp"
#include "program/shutdown.hpp"
#include "running_app.hpp"
#include "support/occurrences.hpp"
#include "support/sim_world.hpp"

namespace orivane {
namespace {

using testing_support::occurrences;
using testing_support::read_text_file;
using testing_support::RunningApp;
using testing_support::TempFolder;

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
  testing_support::make_busy_world(sim);
  for (int round = 0; round < rounds; ++round) {
    const QuitBy quit = round % 2 == 0 ? QuitBy::termination_signal : QuitBy::tray_menu;
    const TempFolder scratch;
    RunningApp app(sim.root(), scratch / "data", scratch);
    testing_support::keep_pages_busy(app, burst);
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
