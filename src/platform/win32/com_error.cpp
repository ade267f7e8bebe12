// Failed COM calls in the seam's terms: the text the person sees and the code.
#include <windows.h>
// After windows.h: the thread's COM error object.
#include <ole2.h>

#include <cstdio>
#include <optional>

#include "platform/win32/com_ptr.hpp"

namespace orivane::platform::win32 {
namespace {

// The description in the thread's error object, which reading it takes away; none when there is none or it is
// blank.
std::optional<std::string> error_object_description() {
  ComPtr<IErrorInfo> info;
  if (::GetErrorInfo(0, info.out()) != S_OK || !info) return std::nullopt;
  BSTR description = nullptr;
  if (FAILED(info->GetDescription(&description)) || description == nullptr) return std::nullopt;
  std::string text = narrow(description);
  ::SysFreeString(description);
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r' || text.back() == ' ' || text.back() == '\t'))
    text.pop_back();
  if (text.empty()) return std::nullopt;
  return text;
}

bool sets_error_object(IUnknown& object, REFIID interface_id) {
  ComPtr<ISupportErrorInfo> support;
  return SUCCEEDED(object.QueryInterface(IID_ISupportErrorInfo, reinterpret_cast<void**>(support.out()))) && support &&
         support->InterfaceSupportsErrorInfo(interface_id) == S_OK;
}

}  // namespace

int hresult_code(HRESULT result) {
  return HRESULT_FACILITY(result) == FACILITY_WIN32 ? seam_code(HRESULT_CODE(result)) : static_cast<int>(result);
}

std::string hresult_message(HRESULT result) {
  // The message table knows a Win32 error by its own number; any other HRESULT (E_FAIL, the shell's and COM's
  // own facilities) by its whole value.
  return system_message(HRESULT_FACILITY(result) == FACILITY_WIN32 ? HRESULT_CODE(result) : static_cast<DWORD>(result));
}

std::string hresult_message(HRESULT result, IUnknown* object, REFIID interface_id) {
  if (object != nullptr && sets_error_object(*object, interface_id)) {
    if (auto described = error_object_description()) return *described;
  }
  return hresult_message(result);
}

std::string hresult_number(HRESULT result) {
  char number[16];
  std::snprintf(number, sizeof number, " (0x%08lX)", static_cast<unsigned long>(result));
  return number;
}

core::Error com_error(HRESULT result, std::string_view context) {
  return core::Error{hresult_code(result),
                     std::string(context) + ": " + hresult_message(result) + hresult_number(result)};
}

core::Error com_error(HRESULT result, std::string_view context, IUnknown* object, REFIID interface_id) {
  return core::Error{hresult_code(result), std::string(context) + ": " + hresult_message(result, object, interface_id) +
                                               hresult_number(result)};
}

}  // namespace orivane::platform::win32
