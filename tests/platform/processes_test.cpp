#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>

#include "platform/types.hpp"
#include "support/eventually.hpp"
#include "support/sim_world.hpp"

namespace orivane::platform {
namespace {

using namespace std::chrono_literals;
using testing::SimWorld;
using testing_support::generous_deadline;

PlatformOptions helper_options() { return {.self_executable = PLATFORM_TEST_HELPER}; }

bool process_gone(std::uint32_t pid) { return !std::filesystem::exists("/proc/" + std::to_string(pid)); }

// Waits for the kernel to drop a reaped process.
bool becomes_gone(std::uint32_t pid) {
  return testing_support::eventually([pid] { return process_gone(pid); });
}

TEST(Processes, KnowsItsOwnIdentity) {
  SimWorld sim(helper_options());
  auto& processes = sim.platform().processes;
  EXPECT_EQ(processes.own_process_id(), static_cast<std::uint32_t>(::getpid()));
  EXPECT_TRUE(processes.own_executable_path().starts_with("Z:\\"));
  EXPECT_TRUE(sim.platform().files.exists(processes.own_executable_path()));
}

TEST(Processes, ChildTalksInLinesAndIsReaped) {
  SimWorld sim(helper_options());
  auto child = sim.platform().processes.spawn_self({"echo"});
  ASSERT_TRUE(child) << child.error().message;
  auto& process = **child;
  ASSERT_TRUE(process.write_line("hello world"));
  auto line = process.read_line(generous_deadline);
  ASSERT_TRUE(line) << line.error().message;
  EXPECT_EQ(line->value_or(""), "echo:hello world");
  EXPECT_FALSE(process.poll_exit());
  process.close_input();
  auto end = process.read_line(generous_deadline);
  ASSERT_TRUE(end);
  EXPECT_FALSE(end->has_value());
  EXPECT_EQ(process.wait_exit(generous_deadline), 3);
  EXPECT_TRUE(process_gone(process.id()));
  EXPECT_FALSE(process.write_line("late"));
}

TEST(Processes, ReadLineTimesOut) {
  SimWorld sim(helper_options());
  auto child = sim.platform().processes.spawn_self({"echo"});
  ASSERT_TRUE(child);
  auto line = (*child)->read_line(20ms);
  ASSERT_FALSE(line);
  EXPECT_EQ(line.error().code, error_code::timeout);
}

TEST(Processes, DroppedChildIsReapedWhenItEnds) {
  SimWorld sim(helper_options());
  std::uint32_t pid = 0;
  {
    auto child = sim.platform().processes.spawn_self({"echo"});
    ASSERT_TRUE(child);
    pid = (*child)->id();
  }  // input closed: the child sees the end of its input and exits
  EXPECT_TRUE(becomes_gone(pid));
}

// How soon the watch notices is measured against its floor in bench/platform; here only that it does.
TEST(Processes, ChildSeesTheEndOfTheProcessItWatches) {
  SimWorld sim(helper_options());
  auto& processes = sim.platform().processes;
  auto parent = processes.spawn_self({"sleep"});
  ASSERT_TRUE(parent);
  auto watcher = processes.spawn_self({"wait-parent", std::to_string((*parent)->id())});
  ASSERT_TRUE(watcher);
  auto ready = (*watcher)->read_line(generous_deadline);
  ASSERT_TRUE(ready && ready->value_or("") == "watching");
  EXPECT_FALSE((*watcher)->poll_exit()) << "the watched process still runs";

  ASSERT_EQ(::kill(static_cast<pid_t>((*parent)->id()), SIGKILL), 0);
  auto noticed = (*watcher)->read_line(generous_deadline);
  EXPECT_TRUE(noticed && noticed->value_or("") == "ended");
  EXPECT_EQ((*watcher)->wait_exit(generous_deadline), 0);
  EXPECT_EQ((*parent)->wait_exit(generous_deadline), 128 + SIGKILL);
}

TEST(Processes, OpeningAMissingProcessFails) {
  SimWorld sim;
  EXPECT_FALSE(sim.platform().processes.open_process(0));
  EXPECT_FALSE(sim.platform().processes.open_process(0x7FFFFFF0));
}

TEST(Processes, NamedMutexIsHeldOncePerSession) {
  SimWorld sim;
  auto& processes = sim.platform().processes;
  auto first = processes.try_lock_named_mutex("Local\\OrivaneSingleInstance");
  ASSERT_TRUE(first);
  auto second = processes.try_lock_named_mutex("Local\\OrivaneSingleInstance");
  ASSERT_FALSE(second);
  EXPECT_EQ(second.error().code, error_code::already_exists);
  EXPECT_TRUE(processes.try_lock_named_mutex("Local\\Other"));
  first->reset();
  EXPECT_TRUE(processes.try_lock_named_mutex("Local\\OrivaneSingleInstance"));
}

TEST(Processes, WritingToAChildThatEndedIsAnErrorNotASignal) {
  SimWorld sim(helper_options());
  auto child = sim.platform().processes.spawn_self({"unknown-mode"});  // exits with 2 at once
  ASSERT_TRUE(child);
  EXPECT_EQ((*child)->wait_exit(generous_deadline), 2);
  core::Result<void> written = core::ok();
  for (int i = 0; i < 100 && written; ++i) written = (*child)->write_line(std::string(4096, 'x'));
  ASSERT_FALSE(written);
  EXPECT_EQ(written.error().code, error_code::broken_pipe);
}

TEST(Processes, ImagePathsComeFromTheWorldElseFromTheRealProcess) {
  SimWorld sim;
  sim.edit([](boost::json::object& state) {
    state["processes"] = {{"700", "C:\\Program Files\\Notes\\Notes.exe"}, {"701", nullptr}};
  });
  auto& processes = sim.platform().processes;
  EXPECT_EQ(processes.process_image_path(700), "C:\\Program Files\\Notes\\Notes.exe");
  EXPECT_FALSE(processes.process_image_path(701));  // elevated: unreadable
  const auto own = processes.process_image_path(processes.own_process_id());
  ASSERT_TRUE(own);
  EXPECT_EQ(own->substr(0, 3), "Z:\\");
}

}  // namespace
}  // namespace orivane::platform
