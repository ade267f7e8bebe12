// Moving an entry to the recycle bin: the shell's file operation on the entry's shell item, watched item by item.
// Where the bin cannot take the entry (too large for it, a drive without one, a bin set to delete at once) the
// shell would delete it for good without a word; the watch refuses that delete before it happens. Should the shell
// still delete an item for good, past the watch, the watch hears that nothing was made in the bin and the recycle
// says so (platform/win32/recycle_outcome.hpp decides).

// <windows.h> comes first: the other system headers build on it.
// clang-format off
#include <windows.h>
#include <objbase.h>
#include <shobjidl.h>
// clang-format on

#include <atomic>

#include "platform/types.hpp"
#include "platform/win32/apartment.hpp"
#include "platform/win32/com_ptr.hpp"
#include "platform/win32/recycle_outcome.hpp"
#include "platform/win32/wide.hpp"
#include "platform/win32/win32_files.hpp"

namespace orivane::platform::win32 {
namespace {

// Hears the delete of each item: refuses one the shell would not recycle, keeps the first item's failure, which
// the operation itself reports only as "cancelled" when it shows no error of its own, and notes an item deleted with
// nothing made in the bin. Handed out only as the sink, through `sink`: the interface is released, never deleted
// through.
class RecycleWatch final : private IFileOperationProgressSink {
 public:
  IFileOperationProgressSink* sink() { return this; }
  // What it heard, for the operation's answer to complete.
  RecycleReport report() const { return m_report; }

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
    m_report.refused = true;
    return E_ABORT;
  }
  // The item in the bin comes with a successful delete; none means the item is gone for good.
  HRESULT STDMETHODCALLTYPE PostDeleteItem(DWORD, IShellItem*, HRESULT result, IShellItem* in_bin) override {
    if (FAILED(result) && SUCCEEDED(m_report.item_failure)) m_report.item_failure = result;
    if (SUCCEEDED(result) && in_bin == nullptr) m_report.deleted_for_good = true;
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
  RecycleReport m_report;
};

core::Error outcome_error(const RecycleDecision& decision, const std::string& context, IFileOperation* operation) {
  switch (decision.verdict) {
    case RecycleVerdict::not_recyclable:
      return core::Error{error_code::not_recyclable,
                         context + ": the recycle bin cannot take it, and the shell would delete it for good"};
    case RecycleVerdict::deleted_for_good:
      return core::Error{error_code::deleted_for_good,
                         context + ": the shell deleted it for good; nothing of it is in the recycle bin"};
    case RecycleVerdict::item_failed:
      return recycle_error(decision.result, context, nullptr);
    case RecycleVerdict::operation_failed:
      return recycle_error(decision.result, context, operation);
    case RecycleVerdict::cancelled:
    case RecycleVerdict::recycled:
      break;
  }
  return error_from(ERROR_CANCELLED, context);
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
  // first failing item stops the operation with its own result. Only a delete for good, should one pass the watch,
  // is asked about first.
  if (SUCCEEDED(result)) {
    result = operation->SetOperationFlags(FOF_ALLOWUNDO | FOFX_RECYCLEONDELETE | FOF_NOCONFIRMATION | FOF_SILENT |
                                          FOF_NOERRORUI | FOFX_EARLYFAILURE | FOF_WANTNUKEWARNING);
  }
  DWORD cookie = 0;
  if (SUCCEEDED(result)) result = operation->Advise(watch->sink(), &cookie);
  if (SUCCEEDED(result)) {
    result = operation->DeleteItem(item.get(), nullptr);
    if (SUCCEEDED(result)) result = operation->PerformOperations();
    operation->Unadvise(cookie);
  }
  RecycleReport report = watch->report();
  report.operation = result;
  BOOL aborted = FALSE;
  report.aborted = operation && SUCCEEDED(operation->GetAnyOperationsAborted(&aborted)) && aborted;
  const RecycleDecision decision = decide_recycle(report);
  if (decision.verdict == RecycleVerdict::recycled) return core::ok();
  return outcome_error(decision, context, operation.get());
}

}  // namespace orivane::platform::win32
