// The real guard process on a simulated world: what it does to the taskbars while it runs, and that every way
// it ends puts them back exactly.
#include <gtest/gtest.h>

#include <cstdlib>

#include "support/eventually.hpp"
#include "support/run_program.hpp"
#include "taskbar/recovery_record.hpp"
#include "taskbar_world.hpp"

namespace orivane::taskbar {
namespace {

using platform::Rect;

constexpr const char* guard_record_path = "C:\\Data\\taskbar-recovery.json";

// Names the built program as the platform's own executable, so that spawn_self starts the real
// guard and not this test binary.
platform::PlatformOptions own_executable() {
  platform::PlatformOptions options;
  options.self_executable = ORIVANE_EXE;
  return options;
}

class GuardProcess : public ::testing::Test {
 protected:
  // `before` is taken after the custom region is set, so it holds the exact state that a restore
  // must reproduce. The region is a strip 40 high with a small block below it, a shape that its
  // bounding box (0, 0, 1920, 48) would not reveal.
  GuardProcess() {
    world.put("C:\\Data\\keep", "");
    // A user's own shape on the main taskbar, which must come back exactly.
    EXPECT_TRUE(world.platform().windows.set_region_data(
        {testing::primary_bar},
        platform::encode_region_data({{.rect = {0, 0, 1920, 40}}, {.rect = {10, 40, 50, 48}}})));
    before = taskbars();
  }

  // Passes the test's own process id as the guard's parent argument. The guard's input stays open
  // until a test closes it or the child is killed.
  std::unique_ptr<platform::ChildProcess> start_guard() {
    auto& processes = world.platform().processes;
    auto child =
        processes.spawn_self({"--taskbar-guard", std::to_string(processes.own_process_id()), guard_record_path});
    EXPECT_TRUE(child);
    return child ? std::move(*child) : nullptr;
  }
  // READY is the point of synchronisation: by then the record is written and the bars have their
  // first shape, so tests can check both at once without polling. The outer check covers the read
  // itself and the inner one whether a line came.
  static void expect_ready(platform::ChildProcess& guard) {
    const auto line = guard.read_line(testing_support::generous_deadline);
    ASSERT_TRUE(line && *line);
    EXPECT_EQ(**line, "READY");
  }
  // The taskbars and the app-bar word as one text, to compare whole states.
  std::string taskbars() {
    Recovery now{enumerate_taskbars(world.platform().windows), world.appbar()};
    return recovery_text(now);
  }
  bool record_exists() { return world.platform().files.exists(guard_record_path); }
  std::optional<Rect> primary_box() {
    const auto words = world.region_words(testing::primary_bar);
    if (!words) return std::nullopt;
    return platform::region_box(*platform::decode_region_data(*words));
  }
  // Runs the program to its end and collects its exit code and error text, which suits guards that
  // are expected to refuse. The environment variable points it at this test's world and is removed
  // afterwards so that nothing started later inherits it.
  testing_support::ProgramRun run_guard_by_hand(const std::vector<std::string>& arguments) {
    ::setenv("ORIVANE_SIM_ROOT", world.root().c_str(), 1);
    auto run = testing_support::run_program(ORIVANE_EXE, arguments);
    ::unsetenv("ORIVANE_SIM_ROOT");
    return run;
  }

  testing::TaskbarWorld world{own_executable()};
  std::string before;
};

TEST_F(GuardProcess, DocksRevealsAndOnEndOfInputRestoresEverythingExactly) {
  auto guard = start_guard();
  expect_ready(*guard);
  EXPECT_TRUE(record_exists());
  EXPECT_EQ(primary_box(), (Rect{1700, 0, 1920, 48}));
  EXPECT_FALSE(world.info(testing::secondary_bar).visible);

  ASSERT_TRUE(guard->write_line("DOCK 1"));
  // A command gets no reply, so its effect has to be polled for. Both conditions sit in one
  // predicate because the app-bar word and the region may not change at the same moment.
  EXPECT_TRUE(testing_support::eventually([&] { return world.appbar() == 3 && primary_box() == Rect{}; }));
  ASSERT_TRUE(guard->write_line(" REVEAL "));
  EXPECT_TRUE(testing_support::eventually([&] { return world.info(testing::secondary_bar).visible; }));

  // Closing the input is an orderly end: exit code 0, the old state back and the record gone.
  guard->close_input();
  EXPECT_EQ(guard->wait_exit(testing_support::generous_deadline), 0);
  EXPECT_EQ(taskbars(), before);
  EXPECT_FALSE(record_exists());
}

TEST_F(GuardProcess, AnUnknownLineEndsWithAFullRestore) {
  auto guard = start_guard();
  expect_ready(*guard);
  ASSERT_TRUE(guard->write_line("DOCK 1"));
  // Commands are case-sensitive, so this is an unknown line and means stop. Whether the guard
  // reads it together with "DOCK 1" or in a later pass, the end state must be the same.
  ASSERT_TRUE(guard->write_line("reveal"));
  EXPECT_EQ(guard->wait_exit(testing_support::generous_deadline), 0);
  EXPECT_EQ(taskbars(), before);
  EXPECT_FALSE(record_exists());
}

TEST_F(GuardProcess, ASecondGuardChangesNothing) {
  auto guard = start_guard();
  expect_ready(*guard);
  const std::string held = taskbars();
  // The second guard gets a different record path, so its refusal cannot come from finding the
  // first one's file. It must also give up before writing a record of its own.
  const auto second = run_guard_by_hand({"--taskbar-guard", std::to_string(world.platform().processes.own_process_id()),
                                         "C:\\Data\\other-recovery.json"});
  EXPECT_EQ(second.exit_code, 1);
  EXPECT_EQ(second.standard_error, "Taskbar guard: taskbar already managed by another Orivane\n");
  EXPECT_EQ(taskbars(), held);
  EXPECT_FALSE(world.platform().files.exists("C:\\Data\\other-recovery.json"));
  guard->close_input();
  EXPECT_EQ(guard->wait_exit(testing_support::generous_deadline), 0);
}

TEST_F(GuardProcess, AKilledGuardLeavesItsRecordAndTheNextOneAppliesItFirst) {
  auto guard = start_guard();
  expect_ready(*guard);
  // A killed process cannot restore anything, so the record has to be on disk already and the bars
  // are still altered.
  guard->kill();
  EXPECT_TRUE(record_exists());
  EXPECT_NE(taskbars(), before);

  // The next guard must apply the old record before it takes its own. If it recorded first, it
  // would save the altered bars as the user's state, and the final comparison with `before` would
  // fail.
  auto next = start_guard();
  expect_ready(*next);
  next->close_input();
  EXPECT_EQ(next->wait_exit(testing_support::generous_deadline), 0);
  EXPECT_EQ(taskbars(), before);
  EXPECT_FALSE(record_exists());
}

TEST_F(GuardProcess, ADamagedRecordStopsThisStartOnlyAndIsKeptAside) {
  // This is valid JSON whose content is incomplete, so it is the record check that refuses it and
  // not the JSON parser.
  world.put(guard_record_path, R"({"windows":[{"handle":1}]})");
  const auto refused = run_guard_by_hand(
      {"--taskbar-guard", std::to_string(world.platform().processes.own_process_id()), guard_record_path});
  EXPECT_EQ(refused.exit_code, 1);
  // rfind with position 0 tests for a prefix, which leaves the rest of the message free to vary.
  EXPECT_EQ(refused.standard_error.rfind("Taskbar guard: invalid recovery record: missing field `process`", 0), 0u)
      << refused.standard_error;
  EXPECT_EQ(taskbars(), before);
  EXPECT_EQ(*world.platform().files.read_file(std::string(guard_record_path) + ".damaged"),
            R"({"windows":[{"handle":1}]})");

  // The same path works again because the damaged record was moved out of the way, with its bytes
  // unchanged, under the ".damaged" name.
  auto guard = start_guard();
  expect_ready(*guard);
  guard->close_input();
  EXPECT_EQ(guard->wait_exit(testing_support::generous_deadline), 0);
}

TEST_F(GuardProcess, BadArgumentsAndAMissingTaskbarAreReported) {
  const std::string own = std::to_string(world.platform().processes.own_process_id());
  const struct {
    std::vector<std::string> arguments;
    const char* message;
  } cases[] = {
      {{"--taskbar-guard", "-1", guard_record_path}, "Taskbar guard: invalid parent\n"},
      {{"--taskbar-guard", own}, "Taskbar guard: missing recovery path\n"},
  };
  for (const auto& c : cases) {
    const auto run = run_guard_by_hand(c.arguments);
    EXPECT_EQ(run.exit_code, 1);
    EXPECT_EQ(run.standard_error, c.message);
  }
  // Renames each window class that starts with "Shell_", so that no taskbar can be found. This
  // comes last because the world stays without taskbars afterwards. The arguments in the run below
  // are complete, which leaves the missing taskbar as the reason for the refusal.
  world.edit([](boost::json::object& state) {
    auto& windows = state["windows"].as_array();
    for (auto& w : windows) {
      if (w.as_object()["class"].as_string().starts_with("Shell_")) w.as_object()["class"] = "Gone";
    }
  });
  const auto run = run_guard_by_hand({"--taskbar-guard", own, guard_record_path});
  EXPECT_EQ(run.exit_code, 1);
  EXPECT_EQ(run.standard_error, "Taskbar guard: Explorer taskbar is unavailable\n");
}

}  // namespace
}  // namespace orivane::taskbar
