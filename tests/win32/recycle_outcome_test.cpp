// What a move to the recycle bin came to, from what the shell's file operation told; Wine's file operation does not
// recycle, so the decisions are shown here on their own and the shell's part on a real machine (the checklist).
#include <gtest/gtest.h>
// clang-format off
#include <windows.h>
#include <shobjidl.h>
#include <sherrors.h>
// clang-format on

#include "platform/types.hpp"
#include "platform/win32/recycle_outcome.hpp"
#include "platform/win32/wide.hpp"

namespace orivane::platform::win32 {
namespace {

// Faults guarded: an item the shell deleted for good after the watch let it pass (a success with nothing made in the
// bin) was reported as recycled; a path too long for the bin was no "the bin cannot take it"; and the copy engine's
// own results for a disk full or a lost network drive were told by their bare numbers.
TEST(RecycleOutcome, EachReportComesToItsVerdict) {
  struct Case {
    const char* name;
    RecycleReport report;
    RecycleVerdict verdict;
    HRESULT result;
  };
  const HRESULT cancelled = HRESULT_FROM_WIN32(ERROR_CANCELLED);
  const Case cases[] = {
      {"recycled", {}, RecycleVerdict::recycled, S_OK},
      {"refused by the watch",
       {.refused = true, .item_failure = E_ABORT, .operation = cancelled},
       RecycleVerdict::not_recyclable,
       COPYENGINE_E_RECYCLE_FORCE_NUKE},
      {"a path too long for the bin",
       {.item_failure = COPYENGINE_E_RECYCLE_PATH_TOO_LONG, .operation = cancelled},
       RecycleVerdict::not_recyclable,
       COPYENGINE_E_RECYCLE_FORCE_NUKE},
      {"too large, told by the operation",
       {.operation = COPYENGINE_E_RECYCLE_SIZE_TOO_BIG},
       RecycleVerdict::not_recyclable,
       COPYENGINE_E_RECYCLE_FORCE_NUKE},
      {"deleted for good past the watch", {.deleted_for_good = true}, RecycleVerdict::deleted_for_good, S_OK},
      {"deleted for good, then a later failure",
       {.item_failure = COPYENGINE_E_SHARING_VIOLATION_SRC, .deleted_for_good = true, .operation = cancelled},
       RecycleVerdict::deleted_for_good,
       S_OK},
      {"a file in use",
       {.item_failure = COPYENGINE_E_SHARING_VIOLATION_SRC, .operation = cancelled},
       RecycleVerdict::item_failed,
       HRESULT_FROM_WIN32(ERROR_SHARING_VIOLATION)},
      {"a full disk",
       {.item_failure = COPYENGINE_E_DISK_FULL},
       RecycleVerdict::item_failed,
       HRESULT_FROM_WIN32(ERROR_DISK_FULL)},
      {"a lost network drive",
       {.operation = COPYENGINE_E_NET_DISCONNECT_SRC},
       RecycleVerdict::operation_failed,
       HRESULT_FROM_WIN32(ERROR_NETNAME_DELETED)},
      {"the operation cancelled",
       {.item_failure = E_ABORT, .operation = COPYENGINE_E_CANCELLED},
       RecycleVerdict::operation_failed,
       cancelled},
      {"aborted without a failure", {.aborted = true}, RecycleVerdict::cancelled, cancelled},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const RecycleDecision decision = decide_recycle(c.report);
    EXPECT_EQ(decision.verdict, c.verdict);
    EXPECT_EQ(decision.result, c.result) << std::hex << decision.result;
  }
}

// Fault guarded: a copy-engine result the system has no text for read "error 0x8027…" to the person; it now has words
// of the program's, keeping its number, and a result the system describes keeps the system's text.
TEST(RecycleOutcome, ACopyEngineResultWithoutSystemTextGetsWordsOfItsOwn) {
  const core::Error own = recycle_error(COPYENGINE_E_STREAM_LOSS, "cannot move it", nullptr);
  EXPECT_EQ(own.code, static_cast<int>(COPYENGINE_E_STREAM_LOSS));
  EXPECT_TRUE(error_code::from_copy_engine(own.code));
  EXPECT_EQ(own.message, "cannot move it: the shell's file operation failed for a reason of its own (0x8027002D)");

  const core::Error system = recycle_error(HRESULT_FROM_WIN32(ERROR_DISK_FULL), "cannot move it", nullptr);
  EXPECT_EQ(system.code, error_code::disk_full);
  EXPECT_EQ(system.message, "cannot move it: " + system_message(ERROR_DISK_FULL) + " (0x80070070)");
}

}  // namespace
}  // namespace orivane::platform::win32
