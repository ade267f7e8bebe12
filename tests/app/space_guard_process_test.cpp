#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <iostream>
#include <random>
#include <set>

#include "config/records.hpp"
#include "core/json/json.hpp"
#include "running_app.hpp"
#include "support/sim_world.hpp"

namespace orivane {
namespace {

using testing_support::read_text_file;
using testing_support::RunningApp;
using testing_support::TempFolder;

constexpr const char* system_desktop = "C:\\Users\\user\\Desktop";

config::Space space(std::string id, std::string path, std::optional<std::string> wallpaper) {
  config::Space out;
  out.id = id;
  out.name = id;
  out.path = std::move(path);
  out.sync_system = true;
  out.own_dock = wallpaper.has_value();
  out.wallpaper = std::move(wallpaper);
  return out;
}

// Four runs of 25 rounds each (100 in all), each on a world of its own, so that they fit a test's time limit
// and may run side by side.
class SpaceGuardProcess : public ::testing::TestWithParam<unsigned> {
 protected:
  SpaceGuardProcess() {
    ::setenv("ORIVANE_TEST_SPACES", "1", 1);
    sim.edit([](boost::json::object& state) {
      state["drives"] = boost::json::parse(R"([
        {"letter": "C", "folder": "drives/c", "kind": "fixed", "label": "Windows"},
        {"letter": "D", "folder": "drives/d", "kind": "fixed", "label": "Data"},
        {"letter": "Z", "folder": "/", "kind": "other", "label": ""}])");
      state["wallpaper"] = "C:\\Pictures\\home.png";
    });
    sim.put("C:\\Pictures\\home.png", "home");
    sim.put("C:\\Pictures\\work.png", "work");
    sim.put("C:\\Users\\user\\Desktop\\home.txt", "home");
    for (const auto& [folder, name] : {std::pair{"A", "a1.txt"}, {"A", "a2.txt"}, {"B", "b1.txt"}}) {
      const auto host = sim.root() / "drives" / "d" / folder;
      std::filesystem::create_directories(host);
      std::ofstream(host / name) << name;
    }
    config::Config config;
    config.system_desktop = system_desktop;
    config.spaces.push_back(space("a", "D:\\A", "C:\\Pictures\\work.png"));
    config.spaces.push_back(space("b", "D:\\B", std::nullopt));
    std::filesystem::create_directories(data);
    std::ofstream(data / "config.json") << core::json::write_text(config, core::json::Layout::indented);
  }
  ~SpaceGuardProcess() override { ::unsetenv("ORIVANE_TEST_SPACES"); }

  std::string desktop() { return std::string(sim.state().at("known_folders").at("Desktop").as_string()); }
  std::string wallpaper() { return std::string(sim.state().at("wallpaper").as_string()); }
  bool journal_exists() { return std::filesystem::exists(data / "desktop-recovery.json"); }
  std::set<std::string> space_files() {
    std::set<std::string> out;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(sim.root() / "drives" / "d")) {
      if (entry.is_regular_file()) out.insert(entry.path().filename().string());
    }
    return out;
  }
  // The guard runs apart from us: wait until it has put everything back.
  bool wait_for_guard() {
    for (int i = 0; i < 200; ++i) {
      if (!journal_exists() && desktop() == system_desktop && wallpaper() == "C:\\Pictures\\home.png") return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
  }

  testing::SimWorld sim;
  const TempFolder scratch;
  const std::filesystem::path data = scratch / "data";
};

// However the program is killed in the middle of switching, the guard puts the real Desktop and wallpaper
// back, the next start finds the Desktop at the system folder or a space's folder, and its quit leaves no
// journal; no file of any space is lost.
TEST_P(SpaceGuardProcess, KilledDuringSwitchesTheGuardPutsTheDesktopBack) {
  const int rounds = std::getenv("ORIVANE_GUARD_ROUNDS") ? std::atoi(std::getenv("ORIVANE_GUARD_ROUNDS")) : 25;
  const std::set<std::string> files_before = space_files();
  const std::set<std::string> allowed{system_desktop, "D:\\A", "D:\\B"};
  std::mt19937 random(4103 + GetParam());
  int redirected_at_kill = 0;
  int left_to_next_start = 0;
  for (int round = 0; round <= rounds; ++round) {
    const TempFolder output;  // each start's own address lines
    std::optional<RunningApp> started;
    try {
      started.emplace(sim.root(), data, output);
    } catch (const std::exception& failure) {
      FAIL() << "round " << round << ": " << failure.what() << "\n" << read_text_file(output / "err");
    }
    RunningApp& app = *started;
    try {
      app.post_control("/shell/tray/menu?id=settings");
      app.wait_for_line("orivane: page settings ");
    } catch (const std::exception& failure) {
      FAIL() << "round " << round << ": " << failure.what() << "\n" << read_text_file(output / "err");
    }
    EXPECT_TRUE(allowed.contains(desktop())) << "round " << round << ": " << desktop();
    if (round == rounds) {
      app.terminate();
      app.wait_for_line("orivane: exit 0");
      EXPECT_FALSE(journal_exists());
      EXPECT_EQ(desktop(), system_desktop);
      break;
    }
    std::atomic<bool> stop{false};
    std::jthread switcher([&] {
      for (int i = 0; !stop; ++i) {
        try {
          const char* ids[] = {"a", "b", "system"};
          (void)app.invoke("settings", "switch_space", {{"id", ids[i % 3]}});
        } catch (const std::exception&) {
          return;  // the program is gone
        }
      }
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(random() % 400));
    stop = true;
    app.kill_now();
    switcher.join();
    if (journal_exists()) ++redirected_at_kill;
    // A guard that had not yet opened its parent when the kill came cannot watch it; the journal then waits
    // for the next start, which the next round makes.
    if (!wait_for_guard()) ++left_to_next_start;
  }
  EXPECT_EQ(space_files(), files_before);
  // The kills must have caught the program with the Desktop moved, or the guard was never tested.
  if (rounds >= 10) {
    EXPECT_GT(redirected_at_kill, 0);
  }
  // A kill that comes while the guard is still starting leaves the journal to the next start; on a busy
  // machine a start can take a good part of a round, so the guard must only win most rounds.
  EXPECT_LT(left_to_next_start * 2, std::max(redirected_at_kill, 1)) << "the guard missed too often";
  std::cout << "killed with the Desktop moved in " << redirected_at_kill << " of " << rounds
            << " rounds; the guard put it back in " << redirected_at_kill - left_to_next_start
            << ", the next start in the others\n";
}

INSTANTIATE_TEST_SUITE_P(Runs, SpaceGuardProcess, ::testing::Values(0u, 1u, 2u, 3u));

}  // namespace
}  // namespace orivane
