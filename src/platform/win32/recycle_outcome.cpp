// clang-format off
#include <windows.h>
#include <shobjidl.h>
#include <sherrors.h>
// clang-format on

#include "platform/win32/recycle_outcome.hpp"

#include "platform/types.hpp"
#include "platform/win32/com_ptr.hpp"

namespace orivane::platform::win32 {
namespace {

// The bin cannot take it: too large for it, a path too long for it, a drive without one, a bin set to delete at once.
bool bin_cannot_take(HRESULT result) {
  return result == COPYENGINE_E_RECYCLE_FORCE_NUKE || result == COPYENGINE_E_RECYCLE_SIZE_TOO_BIG ||
         result == COPYENGINE_E_RECYCLE_PATH_TOO_LONG || result == COPYENGINE_E_RECYCLE_BIN_NOT_FOUND;
}

}  // namespace

HRESULT as_system_result(HRESULT result) {
  switch (result) {
    case COPYENGINE_E_USER_CANCELLED:
    case COPYENGINE_E_CANCELLED:
      return HRESULT_FROM_WIN32(ERROR_CANCELLED);
    case COPYENGINE_E_REQUIRES_ELEVATION:
      return HRESULT_FROM_WIN32(error_code::elevation_required);
    case COPYENGINE_E_ACCESS_DENIED_SRC:
    case COPYENGINE_E_ACCESS_DENIED_DEST:
      return HRESULT_FROM_WIN32(ERROR_ACCESS_DENIED);
    case COPYENGINE_E_PATH_NOT_FOUND_SRC:
    case COPYENGINE_E_PATH_NOT_FOUND_DEST:
      return HRESULT_FROM_WIN32(ERROR_PATH_NOT_FOUND);
    case COPYENGINE_E_SHARING_VIOLATION_SRC:
    case COPYENGINE_E_SHARING_VIOLATION_DEST:
      return HRESULT_FROM_WIN32(ERROR_SHARING_VIOLATION);
    case COPYENGINE_E_NET_DISCONNECT_SRC:
    case COPYENGINE_E_NET_DISCONNECT_DEST:
      return HRESULT_FROM_WIN32(ERROR_NETNAME_DELETED);
    case COPYENGINE_E_PATH_TOO_DEEP_SRC:
    case COPYENGINE_E_PATH_TOO_DEEP_DEST:
      return HRESULT_FROM_WIN32(ERROR_FILENAME_EXCED_RANGE);
    case COPYENGINE_E_DISK_FULL:
    case COPYENGINE_E_DISK_FULL_CLEAN:
      return HRESULT_FROM_WIN32(ERROR_DISK_FULL);
    case COPYENGINE_E_DIR_NOT_EMPTY:
      return HRESULT_FROM_WIN32(ERROR_DIR_NOT_EMPTY);
    default:
      return result;
  }
}

RecycleDecision decide_recycle(const RecycleReport& report) {
  const HRESULT item = as_system_result(report.item_failure);
  if (report.refused || bin_cannot_take(item) || bin_cannot_take(report.operation)) {
    return {RecycleVerdict::not_recyclable, COPYENGINE_E_RECYCLE_FORCE_NUKE};
  }
  // Before any failure: an item gone for good is what the person must hear of, whatever else went wrong after it.
  if (report.deleted_for_good) return {RecycleVerdict::deleted_for_good, S_OK};
  if (FAILED(item) && item != E_ABORT) return {RecycleVerdict::item_failed, item};
  if (FAILED(report.operation)) return {RecycleVerdict::operation_failed, as_system_result(report.operation)};
  if (report.aborted) return {RecycleVerdict::cancelled, HRESULT_FROM_WIN32(ERROR_CANCELLED)};
  return {};
}

core::Error recycle_error(HRESULT result, const std::string& context, IUnknown* object) {
  if (error_code::from_copy_engine(result)) {
    return core::Error{
        static_cast<int>(result),
        context + ": the shell's file operation failed for a reason of its own" + hresult_number(result)};
  }
  return object != nullptr ? com_error(result, context, object, IID_IFileOperation) : com_error(result, context);
}

}  // namespace orivane::platform::win32
