#include "spaces/desktop_guard.hpp"

#include <gtest/gtest.h>

#include <sstream>
#include <thread>

#include "spaces/journal.hpp"
#include "support/sim_world.hpp"

namespace orivane::spaces {
namespace {

constexpr const char* data_dir = "C:\\data";
constexpr const char* system_desktop = "C:\\Users\\user\\Desktop";

// Regression: a guard that outlived its program into the next run put back and deleted that run's journal,
// so the new run's Desktop and wallpaper changes were left in place when it was killed in turn.
TEST(DesktopGuard, PutsTheJournalBackUnlessANewerRunHoldsIt) {
  for (const bool newer_run : {false, true}) {
    // Our "executable" is cat, so that a child we start ends when its input closes.
    testing::SimWorld world(platform::PlatformOptions{.self_executable = "/bin/cat"});
    world.put("C:\\data\\keep", "");
    world.put("C:\\Other\\keep", "");
    platform::Platform& platform = world.platform();
    ASSERT_TRUE(platform.known_folders.redirect(platform::KnownFolder::desktop, "C:\\Other").ok());
    ASSERT_TRUE(write_recovery_journal(platform.files, data_dir, {system_desktop, "C:\\old.png"}).ok());
    std::unique_ptr<platform::NamedMutex> newer_lease;
    if (newer_run) newer_lease = std::move(platform.processes.try_lock_named_mutex(journal_lease_name).value());

    // The guard's parent: a child that ends when its input closes, and stays unreaped until the guard is done.
    auto parent = platform.processes.spawn_self({});
    ASSERT_TRUE(parent.ok());
    int code = -1;
    std::ostringstream said;
    std::thread guard([&] { code = run_desktop_guard(platform, (*parent)->id(), data_dir, said); });
    (*parent)->close_input();
    guard.join();
    (*parent)->wait_exit(std::chrono::seconds(30));

    EXPECT_EQ(code, 0) << newer_run;
    const auto state = world.state();
    EXPECT_EQ(std::string(state.at("known_folders").at("Desktop").as_string()),
              newer_run ? "C:\\Other" : system_desktop)
        << newer_run;
    EXPECT_EQ(read_recovery_journal(platform.files, data_dir).has_value(), newer_run) << newer_run;
  }
}

}  // namespace
}  // namespace orivane::spaces
