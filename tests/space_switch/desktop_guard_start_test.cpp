#include "space_switch/desktop_guard_start.hpp"

#include <gtest/gtest.h>

#include <fstream>

#include "support/test_log.hpp"
#include "support/sim_world.hpp"

namespace orivane::space_switch {
namespace {

// A stand-in for our executable, running the shell script `body`.
std::filesystem::path stand_in(const std::filesystem::path& folder, const std::string& body) {
  const auto path = folder / "guard.sh";
  std::ofstream(path) << "#!/bin/sh\n" << body;
  std::filesystem::permissions(path, std::filesystem::perms::owner_all);
  return path;
}

class StartDesktopGuard : public ::testing::Test {
 protected:
  StartDesktopGuard() { std::filesystem::create_directories(folder); }
  ~StartDesktopGuard() override { std::filesystem::remove_all(folder); }

  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("orivane-guard-" + std::to_string(::getpid()));
};

TEST_F(StartDesktopGuard, StartsOneGuardAtATimeAndANewOneOnlyAfterItEnded) {
  // Lingers like a guard waiting for its parent, once it has said that it watches.
  testing::SimWorld world(
      platform::PlatformOptions{.self_executable = stand_in(folder, "echo watching\nsleep 3\n").string()});
  state::AppState state("C:\\data", config::default_config(), true);
  webshell::Application shell{{.announce = [](std::string_view) {}}};
  const state::Desktop desktop{shell, state, world.platform(), nullptr};
  const auto guard_id = [&] {
    return state.desktop_guard.with([](const auto& guard) { return guard ? guard->id() : 0u; });
  };

  start_desktop_guard(desktop);
  const std::uint32_t first = guard_id();
  ASSERT_NE(first, 0u);
  start_desktop_guard(desktop);
  EXPECT_EQ(guard_id(), first);  // still running: no second guard
  for (int i = 0; i < 200; ++i) {
    const bool ended = state.desktop_guard.with([](auto& guard) { return guard->has_ended().value(); });
    if (ended) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  start_desktop_guard(desktop);
  EXPECT_NE(guard_id(), first);
}

// Regression: a guard was trusted from the moment it was started, so that a kill before it held its parent
// went unseen; one that never says it watches must not count as a guard.
TEST_F(StartDesktopGuard, AGuardThatNeverSaysItWatchesIsLoggedAndNotKept) {
  const std::string failure_line = "spaces: 守护进程启动失败 ";
  for (const std::string body : {"exit 1\n", "echo hello\nsleep 1\n"}) {
    testing::SimWorld world(platform::PlatformOptions{.self_executable = stand_in(folder, body).string()});
    state::AppState state("C:\\data", config::default_config(), true);
    webshell::Application shell{{.announce = [](std::string_view) {}}};
    const state::Desktop desktop{shell, state, world.platform(), nullptr};
    const std::size_t logged = testing_support::test_log_lines(failure_line);

    start_desktop_guard(desktop);
    EXPECT_FALSE(state.desktop_guard.with([](const auto& guard) { return guard != nullptr; })) << body;
    EXPECT_EQ(testing_support::test_log_lines(failure_line), logged + 1) << body;
  }
}

}  // namespace
}  // namespace orivane::space_switch
