#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "contract/contract_world.hpp"
#include "core/text.hpp"
#include "core/winpath.hpp"
#include "platform/types.hpp"
#include "support/eventually.hpp"

namespace orivane::contract {
namespace {

using namespace std::chrono_literals;
using testing_support::generous_deadline;
namespace error_code = platform::error_code;

TEST(ProcessesContract, KnowsItsOwnIdentity) {
  ContractWorld world;
  auto& processes = world.platform().processes;
  EXPECT_GT(processes.own_process_id(), 0u);
  EXPECT_TRUE(world.platform().files.exists(processes.own_executable_path())) << processes.own_executable_path();
}

TEST(ProcessesContract, AnotherProcesssImagePath) {
  ContractWorld world;
  auto& processes = world.platform().processes;
  auto child = processes.spawn_self({"echo"});
  ASSERT_TRUE(child) << child.error().message;
  const auto path = processes.process_image_path((*child)->id());
  ASSERT_TRUE(path);
  // The child is the contract helper, which spawn_self starts.
  EXPECT_TRUE(core::to_lower(core::winpath::file_name(*path)).starts_with("contract_helper")) << *path;
  (*child)->close_input();
  (void)(*child)->wait_exit(generous_deadline);
  EXPECT_FALSE(processes.process_image_path(0));
}

TEST(ProcessesContract, ChildTalksInLinesAndReportsItsExitCode) {
  ContractWorld world;
  auto child = world.platform().processes.spawn_self({"echo"});
  ASSERT_TRUE(child) << child.error().message;
  auto& process = **child;
  ASSERT_TRUE(process.write_line("hello \"quoted\" world"));
  auto line = process.read_line(generous_deadline);
  ASSERT_TRUE(line) << line.error().message;
  EXPECT_EQ(line->value_or(""), "echo:hello \"quoted\" world");
  EXPECT_FALSE(process.poll_exit());
  process.close_input();
  auto end = process.read_line(generous_deadline);
  ASSERT_TRUE(end) << end.error().message;
  EXPECT_FALSE(end->has_value());
  EXPECT_EQ(process.wait_exit(generous_deadline), 3);
  EXPECT_FALSE(process.write_line("late"));
}

// A detached child has nothing of ours on its input, speaks to us on its output, answers "has it ended"
// without waiting, and runs on after its handle is dropped, even when it writes after that.
TEST(ProcessesContract, DetachedChildRunsApartAndReportsItsEnd) {
  ContractWorld world;
  auto& files = world.platform().files;
  const auto text_of = [&files](const std::string& path) {
    auto read = files.read_file(path);
    return read ? *read : std::string();
  };
  const std::string first = world.in_scratch("first.txt");
  auto child = world.platform().processes.start_detached_self({"detached", first});
  ASSERT_TRUE(child) << child.error().message;
  EXPECT_GT((*child)->id(), 0u);
  auto said = (*child)->read_line(generous_deadline);
  ASSERT_TRUE(said) << said.error().message;
  EXPECT_EQ(said->value_or(""), "started");
  auto ended = (*child)->has_ended();
  testing_support::eventually([&] {
    ended = (*child)->has_ended();
    return !ended || *ended;
  });
  ASSERT_TRUE(ended) << ended.error().message;
  EXPECT_TRUE(*ended);
  EXPECT_EQ(text_of(first), "input:none\ndone");
  auto end = (*child)->read_line(generous_deadline);
  ASSERT_TRUE(end) << end.error().message;
  EXPECT_FALSE(end->has_value());

  const std::string second = world.in_scratch("second.txt");
  {
    auto dropped = world.platform().processes.start_detached_self({"detached", second});
    ASSERT_TRUE(dropped) << dropped.error().message;
  }
  testing_support::eventually([&] { return text_of(second).find("done") != std::string::npos; });
  EXPECT_EQ(text_of(second), "input:none\ndone");
}

// Guards the other side of writing wide text to a console: a pipe (a test's, a script's) still gets the program's
// lines as UTF-8 bytes, a character cut between two writes whole.
TEST(ProcessesContract, AProgramsLinesReachAPipeAsUtf8) {
  ContractWorld world;
  auto child = world.platform().processes.spawn_self({"speak"});
  ASSERT_TRUE(child) << child.error().message;
  auto line = (*child)->read_line(generous_deadline);
  ASSERT_TRUE(line) << line.error().message;
  EXPECT_EQ(line->value_or(""), "数据文件夹 Café");
  EXPECT_EQ((*child)->wait_exit(generous_deadline), 0);
}

// Regression: on Windows the program's end was an ordinary exit, which detaches every module under the loader's lock
// after the other threads are gone; a module or thread held up there kept the process, and its data folder's lock, for
// good. The end runs nothing of anyone's: no exit handler, no module's detach.
TEST(ProcessesContract, TheProgramsEndRunsNothingAfterIt) {
  ContractWorld world;
  auto child = world.platform().processes.spawn_self({"end-at-once"});
  ASSERT_TRUE(child) << child.error().message;
  std::vector<std::string> said;
  for (;;) {
    auto line = (*child)->read_line(generous_deadline);
    ASSERT_TRUE(line) << line.error().message;
    if (!line->has_value()) break;
    said.push_back(**line);
  }
  EXPECT_EQ(said, std::vector<std::string>{"ending"});
  EXPECT_EQ((*child)->wait_exit(generous_deadline), 5);
}

TEST(ProcessesContract, ReadLineTimesOut) {
  ContractWorld world;
  auto child = world.platform().processes.spawn_self({"echo"});
  ASSERT_TRUE(child) << child.error().message;
  auto line = (*child)->read_line(50ms);
  ASSERT_FALSE(line);
  EXPECT_EQ(line.error().code, error_code::timeout);
  // The wait that timed out does not lose the next line.
  ASSERT_TRUE((*child)->write_line("later"));
  auto later = (*child)->read_line(generous_deadline);
  ASSERT_TRUE(later) << later.error().message;
  EXPECT_EQ(later->value_or(""), "echo:later");
}

TEST(ProcessesContract, KillEndsABusyChildAndReapsIt) {
  ContractWorld world;
  auto child = world.platform().processes.spawn_self({"hold"});
  ASSERT_TRUE(child) << child.error().message;
  EXPECT_FALSE((*child)->poll_exit());
  (*child)->kill();
  EXPECT_TRUE((*child)->poll_exit().has_value());
  // Killing again, once it is gone, changes nothing.
  (*child)->kill();
  auto rest = (*child)->read_line(std::chrono::seconds(5));
  ASSERT_TRUE(rest) << rest.error().message;
  EXPECT_FALSE(rest->has_value());
}

TEST(ProcessesContract, AChildNoticesTheEndOfTheProcessItWatches) {
  ContractWorld world;
  auto& processes = world.platform().processes;
  auto parent = processes.spawn_self({"hold"});
  ASSERT_TRUE(parent) << parent.error().message;
  auto watcher = processes.spawn_self({"wait-parent", std::to_string((*parent)->id())});
  ASSERT_TRUE(watcher) << watcher.error().message;
  auto ready = (*watcher)->read_line(generous_deadline);
  ASSERT_TRUE(ready && ready->value_or("") == "watching");
  EXPECT_FALSE((*watcher)->poll_exit());
  (*parent)->close_input();
  EXPECT_EQ((*parent)->wait_exit(generous_deadline), 0);
  auto noticed = (*watcher)->read_line(generous_deadline);
  ASSERT_TRUE(noticed) << noticed.error().message;
  EXPECT_EQ(noticed->value_or(""), "ended");
  EXPECT_EQ((*watcher)->wait_exit(generous_deadline), 0);
}

TEST(ProcessesContract, OpeningAMissingProcessFails) {
  ContractWorld world;
  EXPECT_FALSE(world.platform().processes.open_process(0));
  EXPECT_FALSE(world.platform().processes.open_process(0x7FFFFFF0));
}

TEST(ProcessesContract, NamedMutexIsHeldOncePerSession) {
  ContractWorld world;
  auto& processes = world.platform().processes;
  auto first = processes.try_lock_named_mutex("Local\\OrivaneContractMutex");
  ASSERT_TRUE(first) << first.error().message;
  auto second = processes.try_lock_named_mutex("Local\\OrivaneContractMutex");
  ASSERT_FALSE(second);
  EXPECT_EQ(second.error().code, error_code::already_exists);
  EXPECT_TRUE(processes.try_lock_named_mutex("Local\\OrivaneContractOther"));
  first->reset();
  EXPECT_TRUE(processes.try_lock_named_mutex("Local\\OrivaneContractMutex"));
}

// Guards against a lock that counted the mutex's existence: a program that merely had it open kept every
// guard from the taskbars.
TEST(ProcessesContract, ANamedMutexOnlyOpenElsewhereIsFreeAndHeldOnceTaken) {
  ContractWorld world;
  auto& processes = world.platform().processes;
  const auto looker = ContractWorld::open_mutex_untaken("Local\\OrivaneContractLease");
  auto first = processes.try_lock_named_mutex("Local\\OrivaneContractLease");
  ASSERT_TRUE(first) << first.error().message;
  std::optional<int> other_thread;
  std::thread([&] {
    const auto second = processes.try_lock_named_mutex("Local\\OrivaneContractLease");
    other_thread = second ? 0 : second.error().code;
  }).join();
  EXPECT_EQ(other_thread, error_code::already_exists) << "another thread of this process";
  first->reset();
  EXPECT_TRUE(processes.try_lock_named_mutex("Local\\OrivaneContractLease"));
}

TEST(ProcessesContract, WritingToAChildThatEndedIsAnError) {
  ContractWorld world;
  auto child = world.platform().processes.spawn_self({"unknown-mode"});
  ASSERT_TRUE(child) << child.error().message;
  EXPECT_EQ((*child)->wait_exit(generous_deadline), 2);
  core::Result<void> written = core::ok();
  for (int i = 0; i < 100 && written; ++i) written = (*child)->write_line(std::string(4096, 'x'));
  ASSERT_FALSE(written);
  EXPECT_EQ(written.error().code, error_code::broken_pipe) << written.error().message;
}

}  // namespace
}  // namespace orivane::contract
