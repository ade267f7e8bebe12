// Lock files: one holder at a time, whoever holds it, until the holder ends or its process does, however it ends.
#include <gtest/gtest.h>

#include <future>

#include "contract/contract_world.hpp"
#include "core/manual_clock.hpp"
#include "platform/types.hpp"
#include "support/eventually.hpp"

namespace orivane::contract {
namespace {

using namespace std::chrono_literals;
using testing_support::generous_deadline;
namespace error_code = platform::error_code;

TEST(LockFilesContract, OneHolderAtATimeTheFileMadeWhenMissingAndKeptAfterwards) {
  ContractWorld world;
  auto& locks = world.platform().lock_files;
  const std::string path = world.in_scratch("data.lock");
  auto held = locks.try_hold(path);
  ASSERT_TRUE(held) << held.error().message;
  EXPECT_TRUE(world.platform().files.exists(path));
  const auto again = locks.try_hold(path);  // by this process too
  ASSERT_FALSE(again);
  EXPECT_EQ(again.error().code, error_code::sharing_violation) << again.error().message;

  held->reset();
  EXPECT_TRUE(world.platform().files.exists(path));
  auto next = locks.try_hold(path);
  EXPECT_TRUE(next) << next.error().message;

  // Told at once, without the patience with another holder (on this clock a wait would never end).
  const core::ManualClock clock;
  const auto nowhere = locks.hold(world.in_scratch("missing\\data.lock"), clock);
  ASSERT_FALSE(nowhere);
  EXPECT_NE(nowhere.error().code, error_code::sharing_violation);
}

// Another process's hold excludes this one until that process is killed; a child started while this process holds
// the file does not keep the hold once this process lets it go.
TEST(LockFilesContract, AHoldEndsWithItsProcessAndNoChildInheritsIt) {
  ContractWorld world;
  auto& locks = world.platform().lock_files;
  auto& processes = world.platform().processes;
  const std::string path = world.in_scratch("data.lock");

  auto holder = processes.spawn_self({"hold-lock", path});
  ASSERT_TRUE(holder) << holder.error().message;
  auto said = (*holder)->read_line(generous_deadline);
  ASSERT_TRUE(said) << said.error().message;
  ASSERT_EQ(said->value_or(""), "held");
  const auto refused = locks.try_hold(path);
  ASSERT_FALSE(refused);
  EXPECT_EQ(refused.error().code, error_code::sharing_violation) << refused.error().message;
  (*holder)->kill();

  auto held = locks.try_hold(path);
  ASSERT_TRUE(held) << held.error().message;
  auto child = processes.spawn_self({"hold"});
  ASSERT_TRUE(child) << child.error().message;
  held->reset();
  // On Linux a child holds the descriptor for a moment while it starts, until its exec closes it.
  EXPECT_TRUE(testing_support::eventually([&] { return locks.try_hold(path).ok(); })) << "the running child holds it";
  (*child)->close_input();
  EXPECT_EQ((*child)->wait_exit(generous_deadline), 0);
}

// Regression: the file was opened for writing too, so a lock file restored read-only (from a backup, by an access
// rule) refused every hold, and the program every start.
TEST(LockFilesContract, AFileThatRefusesWritingIsHeldAllTheSame) {
  ContractWorld world;
  auto& locks = world.platform().lock_files;
  const std::string path = world.in_scratch("data.lock");
  ASSERT_TRUE(world.platform().files.write_file(path, ""));
  const auto read_only = world.refuse_writing(path);
  if (!read_only || world.platform().files.write_file(path, "")) {
    GTEST_SKIP() << "no file refuses writing here (under Wine run as root the read-only attribute binds no one)";
  }

  auto held = locks.try_hold(path);
  ASSERT_TRUE(held) << held.error().message;
  const auto again = locks.try_hold(path);
  ASSERT_FALSE(again);
  EXPECT_EQ(again.error().code, error_code::sharing_violation) << again.error().message;
}

// Regression: the first refusal was told as another Orivane. `hold` tries again every 100 ms: another holder that
// lets go within 2 s (or the patience asked for: a quit's bound) is waited for, one that stays is told after it.
TEST(LockFilesContract, AHoldWaitsItsPatienceForAnotherHolderToLetGo) {
  struct Case {
    int waits_before_release;  // 0: the other holder stays
    std::chrono::milliseconds patience;
    bool held;
  };
  for (const auto& [waits_before_release, patience, held] :
       {Case{3, platform::brief_holder_patience, true}, Case{20, platform::brief_holder_patience, true},
        Case{0, platform::brief_holder_patience, false}, Case{140, 14000ms, true}, Case{0, 500ms, false}}) {
    SCOPED_TRACE(std::to_string(waits_before_release) + " waits, patience " + std::to_string(patience.count()));
    ContractWorld world;
    auto& locks = world.platform().lock_files;
    const std::string path = world.in_scratch("data.lock");
    core::ManualClock clock;
    auto other = locks.try_hold(path);
    ASSERT_TRUE(other) << other.error().message;
    auto holding =
        std::async(std::launch::async, [&, patience = patience] { return locks.hold(path, clock, patience); });
    const int waits = held ? waits_before_release : static_cast<int>(patience / 100ms);
    for (int wait = 1; wait <= waits; ++wait) {
      clock.await_timed_waits(1);
      if (wait == waits_before_release) other->reset();
      clock.advance(100ms);
    }
    const auto result = holding.get();
    EXPECT_EQ(result.ok(), held);
    if (!held) {
      EXPECT_EQ(result.error().code, error_code::sharing_violation) << result.error().message;
    }
  }
}

// Another program that opens the file for a moment (a scanner, a backup or sync agent) is, on Windows, a holder
// like any other until it closes the file: `hold` waits for it. The simulated world's holds are flocks, which a plain
// open does not meet.
TEST(LockFilesContract, AProgramLookingAtTheFileForAMomentIsWaitedFor) {
  ContractWorld world;
  auto& locks = world.platform().lock_files;
  const std::string path = world.in_scratch("data.lock");
  ASSERT_TRUE(world.platform().files.write_file(path, ""));
  auto scanner = world.open_as_a_scanner(path);
  ASSERT_TRUE(scanner);
  core::ManualClock clock;
  if (ContractWorld::missing(Capability::sharing_modes)) {
    const auto held = locks.hold(path, clock);
    EXPECT_TRUE(held) << held.error().message;
    return;
  }
  const auto refused = locks.try_hold(path);
  ASSERT_FALSE(refused);
  EXPECT_EQ(refused.error().code, error_code::sharing_violation) << refused.error().message;
  auto holding = std::async(std::launch::async, [&] { return locks.hold(path, clock); });
  clock.await_timed_waits(1);
  scanner.reset();
  clock.advance(100ms);
  const auto held = holding.get();
  EXPECT_TRUE(held) << held.error().message;
}

}  // namespace
}  // namespace orivane::contract
