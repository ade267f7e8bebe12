#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <iterator>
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

// The command line of a running process; empty once it has ended (a zombie has none), also when it ends
// while being read.
std::string command_line(const std::string& pid) {
  std::ifstream in("/proc/" + pid + "/cmdline", std::ios::binary);
  try {
    return std::string(std::istreambuf_iterator<char>(in), {});
  } catch (const std::ios_base::failure&) {
    return {};
  }
}

// True while a desktop guard watching that parent runs.
bool guard_runs_for(const std::string& parent) {
  const std::string wanted = std::string("--desktop-guard") + '\0' + parent + '\0';
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator("/proc", error)) {
    if (command_line(entry.path().filename().string()).find(wanted) != std::string::npos) return true;
  }
  return false;
}

// Waits for the condition as long as a crawling machine may need; false only when it never came.
template <typename Check>
bool within_two_minutes(Check check) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(2);
  while (!check()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return true;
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

  testing::SimWorld sim;
  const TempFolder scratch;
  const std::filesystem::path data = scratch / "data";
};

// However the program is killed in the middle of switching, the guard puts the real Desktop and wallpaper
// back, the next start finds the Desktop at the system folder or a space's folder, and its quit leaves no
// journal; no file of any space is lost.
// Regression: the program changed the Desktop before its guard held it, so a kill shortly after a switch left
// the Desktop at a space's folder until the next start. Now no round may leave anything for the next start
// to put back.
TEST_P(SpaceGuardProcess, KilledDuringSwitchesTheGuardPutsTheDesktopBack) {
  const int rounds = std::getenv("ORIVANE_GUARD_ROUNDS") ? std::atoi(std::getenv("ORIVANE_GUARD_ROUNDS")) : 25;
  const std::set<std::string> files_before = space_files();
  const std::set<std::string> allowed{system_desktop, "D:\\A", "D:\\B"};
  std::mt19937 random(4103 + GetParam());
  int recorded_at_kill = 0;
  int restored_by_guard = 0;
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
    std::atomic<bool> answered{false};  // the first switch, which records the first change, has replied
    std::jthread switcher([&] {
      for (int i = 0; !stop; ++i) {
        try {
          const char* ids[] = {"a", "b", "system"};
          (void)app.invoke("settings", "switch_space", {{"id", ids[i % 3]}});
        } catch (const std::exception&) {
          break;  // the program is gone
        }
        answered = true;
        answered.notify_all();
      }
      answered = true;
      answered.notify_all();
    });
    // Every other kill comes within 50 ms of the first switch's reply, while a guard started by it is young.
    if (round % 2 == 0) {
      answered.wait(false);
      std::this_thread::sleep_for(std::chrono::milliseconds(random() % 50));
    } else {
      std::this_thread::sleep_for(std::chrono::milliseconds(random() % 400));
    }
    stop = true;
    const std::string pid = app.pid();
    app.kill_now();
    switcher.join();
    ASSERT_TRUE(within_two_minutes([&] { return command_line(pid).empty(); })) << "round " << round;
    const bool recorded = journal_exists();
    if (recorded) ++recorded_at_kill;
    // The guard runs apart from us: once it has ended, whatever it was going to put back is back.
    ASSERT_TRUE(within_two_minutes([&] { return !guard_runs_for(pid); })) << "round " << round;
    EXPECT_EQ(desktop(), system_desktop) << "round " << round;
    EXPECT_EQ(wallpaper(), "C:\\Pictures\\home.png") << "round " << round;
    // A journal may outlive a guard only when the kill came before the guard held its parent, and then the
    // program had not changed anything yet.
    if (recorded && !journal_exists()) ++restored_by_guard;
  }
  EXPECT_EQ(space_files(), files_before);
  // The kills must have caught the program with a change recorded, or the guard was never tested.
  if (rounds >= 10) {
    EXPECT_GT(restored_by_guard, 0);
  }
  std::cout << "killed with a change recorded in " << recorded_at_kill << " of " << rounds
            << " rounds; the guard put things back and removed the record in " << restored_by_guard << "\n";
}

INSTANTIATE_TEST_SUITE_P(Runs, SpaceGuardProcess, ::testing::Values(0u, 1u, 2u, 3u));

}  // namespace
}  // namespace orivane
