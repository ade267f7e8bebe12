#include "space_switch/desktop_guard_start.hpp"

#include <gtest/gtest.h>

#include <fstream>

#include "support/sim_world.hpp"

namespace orivane::space_switch {
namespace {

// A stand-in for our executable that lingers like a guard waiting for its parent.
std::filesystem::path lingering_program(const std::filesystem::path& folder) {
  const auto path = folder / "linger.sh";
  std::ofstream(path) << "#!/bin/sh\nsleep 3\n";
  std::filesystem::permissions(path, std::filesystem::perms::owner_all);
  return path;
}

TEST(StartDesktopGuard, StartsOneGuardAtATimeAndANewOneOnlyAfterItEnded) {
  const auto folder = std::filesystem::temp_directory_path() / ("orivane-guard-" + std::to_string(::getpid()));
  std::filesystem::create_directories(folder);
  testing::SimWorld world(platform::PlatformOptions{.self_executable = lingering_program(folder).string()});
  app::AppState state("C:\\data", config::default_config(), true);
  webshell::Application shell{{.announce = [](std::string_view) {}}};
  const app::Desktop desktop{shell, state, world.platform(), nullptr};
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
  std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace orivane::space_switch
