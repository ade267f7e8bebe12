#include "program/data_folder_lock.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <future>

#include "core/manual_clock.hpp"
#include "platform/types.hpp"

namespace orivane::program {
namespace {

using namespace std::chrono_literals;

// A lock file that another program has for its first `refusals` tries; the tries are counted.
class BrieflyHeldLockFiles final : public platform::LockFiles {
 public:
  explicit BrieflyHeldLockFiles(int refusals) : m_refusals(refusals) {}

  core::Result<std::unique_ptr<platform::HeldLock>> hold(std::string_view) override {
    if (++m_tries <= m_refusals) {
      return core::Error{platform::error_code::sharing_violation, "used by another process"};
    }
    return std::make_unique<platform::HeldLock>();
  }
  int tries() const { return m_tries; }

 private:
  const int m_refusals;
  std::atomic<int> m_tries{0};
};

// Regression: a scanner, a backup or sync agent that had the lock file open at the moment of a start made the start
// end as if another Orivane held the data folder. A refusal is tried again every 100 ms for 2 s; a holder that stays
// longer is told.
TEST(DataFolderLock, ARefusalIsTriedAgainForTwoSecondsBeforeItIsTold) {
  struct Case {
    int refusals;
    bool held;
  };
  for (const auto& [refusals, held] :
       {Case{0, true}, Case{3, true}, Case{20, true}, Case{21, false}, Case{99, false}}) {
    SCOPED_TRACE(refusals);
    core::ManualClock clock;
    BrieflyHeldLockFiles locks(refusals);
    auto holding =
        std::async(std::launch::async, [&] { return hold_lock_file(locks, "C:\\data\\orivane.lock", clock); });
    const int waits = std::min(refusals, 20);
    for (int wait = 0; wait < waits; ++wait) {
      clock.await_timed_waits(1);
      clock.advance(100ms);
    }
    const auto result = holding.get();
    EXPECT_EQ(result.ok(), held);
    if (!held) {
      EXPECT_EQ(result.error().code, platform::error_code::sharing_violation);
    }
    EXPECT_EQ(locks.tries(), waits + 1);
  }
}

// Any other failure (the folder not writable while the file is missing) is no holder to wait for.
TEST(DataFolderLock, OtherFailuresAreToldAtOnce) {
  class Unwritable final : public platform::LockFiles {
   public:
    core::Result<std::unique_ptr<platform::HeldLock>> hold(std::string_view) override {
      return core::Error{platform::error_code::access_denied, "Access is denied."};
    }
  } locks;
  core::ManualClock clock;
  const auto result = hold_lock_file(locks, "C:\\data\\orivane.lock", clock);
  ASSERT_FALSE(result);
  EXPECT_EQ(result.error().code, platform::error_code::access_denied);
}

}  // namespace
}  // namespace orivane::program
