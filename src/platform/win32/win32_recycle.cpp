// Moving an entry to the recycle bin: the shell's file operation on the entry's shell item, watched item by item.
// Where the bin cannot take the entry (too large for it, a drive without one, a bin set to delete at once) the
// shell would delete it for good without a word; the watch refuses that delete before it happens.

// <windows.h> comes first: the other system headers build on it.
// clang-format off
#include <windows.h>
#include <objbase.h>
#include <shobjidl.h>
#include <sherrors.h>
// clang-format on

#include <atomic>

#include "platform/types.hpp"
#include "platform/win32/apartment.hpp"
#include "platform/win32/com_ptr.hpp"
#include "platform/win32/wide.hpp"
#include "platform/win32/win32_files.hpp"

namespace orivane::platform::win32 {
namespace {

// Hears the delete of each item: refuses one the shell would not recycle, and keeps the first item's failure, which
// the operation itself reports only as "cancelled" when it shows no error of its own. Handed out only as the sink,
// through `sink`: the interface is released, never deleted through.
class RecycleWatch final : private IFileOperationProgressSink {
 public:
  IFileOperationProgressSink* sink() { return this; }
  bool refused() const { return m_refused; }
  HRESULT failure() const { return m_failure; }

  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID id, void** out) override {
    if (out == nullptr) return E_POINTER;
    if (!IsEqualIID(id, IID_IUnknown) && !IsEqualIID(id, IID_IFileOperationProgressSink)) {
      *out = nullptr;
      return E_NOINTERFACE;
    }
    *out = static_cast<IFileOperationProgressSink*>(this);
    AddRef();
    return S_OK;
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return ++m_references; }
  ULONG STDMETHODCALLTYPE Release() override {
    const ULONG left = --m_references;
    if (left == 0) delete this;
    return left;
  }

  HRESULT STDMETHODCALLTYPE PreDeleteItem(DWORD flags, IShellItem*) override {
    if ((flags & TSF_DELETE_RECYCLE_IF_POSSIBLE) != 0) return S_OK;
    m_refused = true;
    return E_ABORT;
  }
  HRESULT STDMETHODCALLTYPE PostDeleteItem(DWORD, IShellItem*, HRESULT result, IShellItem*) override {
    if (FAILED(result) && SUCCEEDED(m_failure)) m_failure = result;
    return S_OK;
  }

  HRESULT STDMETHODCALLTYPE StartOperations() override { return S_OK; }
  HRESULT STDMETHODCALLTYPE FinishOperations(HRESULT) override { return S_OK; }
  HRESULT STDMETHODCALLTYPE PreRenameItem(DWORD, IShellItem*, LPCWSTR) override { return S_OK; }
  HRESULT STDMETHODCALLTYPE PostRenameItem(DWORD, IShellItem*, LPCWSTR, HRESULT, IShellItem*) override { return S_OK; }
  HRESULT STDMETHODCALLTYPE PreMoveItem(DWORD, IShellItem*, IShellItem*, LPCWSTR) override { return S_OK; }
  HRESULT STDMETHODCALLTYPE PostMoveItem(DWORD, IShellItem*, IShellItem*, LPCWSTR, HRESULT, IShellItem*) override {
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE PreCopyItem(DWORD, IShellItem*, IShellItem*, LPCWSTR) override { return S_OK; }
  HRESULT STDMETHODCALLTYPE PostCopyItem(DWORD, IShellItem*, IShellItem*, LPCWSTR, HRESULT, IShellItem*) override {
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE PreNewItem(DWORD, IShellItem*, LPCWSTR) override { return S_OK; }
  HRESULT STDMETHODCALLTYPE PostNewItem(DWORD, IShellItem*, LPCWSTR, LPCWSTR, DWORD, HRESULT, IShellItem*) override {
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE UpdateProgress(UINT, UINT) override { return S_OK; }
  HRESULT STDMETHODCALLTYPE ResetTimer() override { return S_OK; }
  HRESULT STDMETHODCALLTYPE PauseTimer() override { return S_OK; }
  HRESULT STDMETHODCALLTYPE ResumeTimer() override { return S_OK; }

 private:
  ~RecycleWatch() = default;

  std::atomic<ULONG> m_references{1};
  bool m_refused = false;
  HRESULT m_failure = S_OK;
};

bool bin_cannot_take(HRESULT result) {
  return result == COPYENGINE_E_RECYCLE_FORCE_NUKE || result == COPYENGINE_E_RECYCLE_SIZE_TOO_BIG ||
         result == COPYENGINE_E_RECYCLE_BIN_NOT_FOUND;
}

// The copy engine names an item's failure in its own facility; the same failure as the system's error number, so
// that a file in use or denied is told as such.
HRESULT as_system_result(HRESULT result) {
  switch (result) {
    case COPYENGINE_E_SHARING_VIOLATION_SRC:
      return HRESULT_FROM_WIN32(ERROR_SHARING_VIOLATION);
    case COPYENGINE_E_ACCESS_DENIED_SRC:
      return HRESULT_FROM_WIN32(ERROR_ACCESS_DENIED);
    case COPYENGINE_E_PATH_NOT_FOUND_SRC:
      return HRESULT_FROM_WIN32(ERROR_PATH_NOT_FOUND);
    default:
      return result;
  }
}

core::Error not_recyclable_error(const std::string& context) {
  return core::Error{error_code::not_recyclable,
                     context + ": the recycle bin cannot take it, and the shell would delete it for good"};
}

}  // namespace

core::Result<void> Win32Files::recycle(std::string_view path) {
  auto wide_name = system_path(path);
  if (!wide_name) return wide_name.error();
  const std::string context = "cannot move " + std::string(path) + " to the recycle bin";
  // A missing entry is found out first, in the file system's own words.
  if (::GetFileAttributesW(wide_name->c_str()) == INVALID_FILE_ATTRIBUTES) return last_error(context);
  auto name = shell_path(path);
  if (!name) return name.error();
  Apartment apartment;
  ComPtr<IShellItem> item;
  HRESULT result =
      ::SHCreateItemFromParsingName(name->c_str(), nullptr, IID_IShellItem, reinterpret_cast<void**>(item.out()));
  if (FAILED(result)) return com_error(result, context);
  ComPtr<RecycleWatch> watch;
  *watch.out() = new RecycleWatch();
  ComPtr<IFileOperation> operation;
  result = ::CoCreateInstance(CLSID_FileOperation, nullptr, CLSCTX_ALL, IID_IFileOperation,
                              reinterpret_cast<void**>(operation.out()));
  // Into the recycle bin, without a question or any window of the shell's: the person asked for it in a fence. The
  // first failing item stops the operation with its own result.
  if (SUCCEEDED(result)) {
    result = operation->SetOperationFlags(FOF_ALLOWUNDO | FOFX_RECYCLEONDELETE | FOF_NOCONFIRMATION | FOF_SILENT |
                                          FOF_NOERRORUI | FOFX_EARLYFAILURE);
  }
  DWORD cookie = 0;
  if (SUCCEEDED(result)) result = operation->Advise(watch->sink(), &cookie);
  if (SUCCEEDED(result)) {
    result = operation->DeleteItem(item.get(), nullptr);
    if (SUCCEEDED(result)) result = operation->PerformOperations();
    operation->Unadvise(cookie);
  }
  const HRESULT item_failure = as_system_result(watch->failure());
  if (watch->refused() || bin_cannot_take(item_failure) || bin_cannot_take(result)) {
    return not_recyclable_error(context);
  }
  if (FAILED(item_failure) && item_failure != E_ABORT) return com_error(item_failure, context);
  if (FAILED(result)) return com_error(as_system_result(result), context, operation.get(), IID_IFileOperation);
  BOOL aborted = FALSE;
  if (SUCCEEDED(operation->GetAnyOperationsAborted(&aborted)) && aborted) return error_from(ERROR_CANCELLED, context);
  return core::ok();
}

}  // namespace orivane::platform::win32
