// Lock files: one holder at a time, whoever holds it, until the holder ends or its process does, however it ends.
#include <gtest/gtest.h>

#include "contract/contract_world.hpp"
#include "platform/types.hpp"
#include "support/eventually.hpp"

namespace orivane::contract {
namespace {

using testing_support::generous_deadline;
namespace error_code = platform::error_code;

TEST(LockFilesContract, OneHolderAtATimeTheFileMadeWhenMissingAndKeptAfterwards) {
  ContractWorld world;
  auto& locks = world.platform().lock_files;
  const std::string path = world.in_scratch("data.lock");
  auto held = locks.hold(path);
  ASSERT_TRUE(held) << held.error().message;
  EXPECT_TRUE(world.platform().files.exists(path));
  const auto again = locks.hold(path);  // by this process too
  ASSERT_FALSE(again);
  EXPECT_EQ(again.error().code, error_code::sharing_violation) << again.error().message;

  held->reset();
  EXPECT_TRUE(world.platform().files.exists(path));
  auto next = locks.hold(path);
  EXPECT_TRUE(next) << next.error().message;

  const auto nowhere = locks.hold(world.in_scratch("missing\\data.lock"));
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
  const auto refused = locks.hold(path);
  ASSERT_FALSE(refused);
  EXPECT_EQ(refused.error().code, error_code::sharing_violation) << refused.error().message;
  (*holder)->kill();

  auto held = locks.hold(path);
  ASSERT_TRUE(held) << held.error().message;
  auto child = processes.spawn_self({"hold"});
  ASSERT_TRUE(child) << child.error().message;
  held->reset();
  // On Linux a child holds the descriptor for a moment while it starts, until its exec closes it.
  EXPECT_TRUE(testing_support::eventually([&] { return locks.hold(path).ok(); })) << "the running child holds it";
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
  if (!read_only) GTEST_SKIP() << "this file system or process cannot make a file refuse writing";
  ASSERT_FALSE(world.platform().files.write_file(path, "x")) << "the file still takes writing";

  auto held = locks.hold(path);
  ASSERT_TRUE(held) << held.error().message;
  const auto again = locks.hold(path);
  ASSERT_FALSE(again);
  EXPECT_EQ(again.error().code, error_code::sharing_violation) << again.error().message;
}

// Another program that opens the file for a moment (a scanner, a backup or sync agent) is, on Windows, a holder
// like any other until it closes the file: a sharing violation, which the program tries again, never another error.
// On Linux it holds nothing.
TEST(LockFilesContract, AProgramLookingAtTheFileForAMomentIsAtMostABriefHolder) {
  ContractWorld world;
  auto& locks = world.platform().lock_files;
  const std::string path = world.in_scratch("data.lock");
  ASSERT_TRUE(world.platform().files.write_file(path, ""));
  {
    const auto scanner = world.open_as_a_scanner(path);
    ASSERT_TRUE(scanner);
    const auto meanwhile = locks.hold(path);
    if (!meanwhile) {
      EXPECT_EQ(meanwhile.error().code, error_code::sharing_violation) << meanwhile.error().message;
    }
  }
  auto held = locks.hold(path);
  EXPECT_TRUE(held) << held.error().message;
}

}  // namespace
}  // namespace orivane::contract
