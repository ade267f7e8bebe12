#pragma once
// What a move to the recycle bin came to, decided from what the shell's file operation told: its progress sink's
// calls for each item and the operation's own answer. Apart from the operation, so that each case can be shown
// without a shell that recycles (Wine's file operation does not).

#include <windows.h>

#include <string>

#include "core/result.hpp"

namespace orivane::platform::win32 {

// What the sink heard and the operation answered.
struct RecycleReport {
  bool refused = false;           // an item's delete came without the recycle flag, and the sink refused it
  HRESULT item_failure = S_OK;    // the first failing item's own result
  bool deleted_for_good = false;  // an item's delete succeeded with nothing made in the bin
  HRESULT operation = S_OK;       // the operation's answer (its set-up, or PerformOperations)
  bool aborted = false;           // the operation says some of it was aborted
};

enum class RecycleVerdict { recycled, not_recyclable, deleted_for_good, item_failed, operation_failed, cancelled };

struct RecycleDecision {
  RecycleVerdict verdict = RecycleVerdict::recycled;
  HRESULT result = S_OK;  // a failure's result, as the system's error where the copy engine has one of its own
};

RecycleDecision decide_recycle(const RecycleReport& report);

// An item's or the operation's result as the system's error where the copy engine names one of its own (a file in
// use, denied, missing, a full disk), so that the seam's codes, and the person's words, apply.
HRESULT as_system_result(HRESULT result);

// The error for a failed result of the recycle: the system's text, or, for a copy-engine result the system has no
// text for, words of the program's with its number. `object` (may be none) is asked for the operation's own text.
core::Error recycle_error(HRESULT result, const std::string& context, IUnknown* object);

}  // namespace orivane::platform::win32
