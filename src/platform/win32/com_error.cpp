// Failed COM calls in the seam's terms: the text the person sees and the code.
#include <windows.h>
// After windows.h: the thread's COM error object.
#include <ole2.h>

#include "platform/win32/com_ptr.hpp"

namespace orivane::platform::win32 {

int hresult_code(HRESULT result) {
  return HRESULT_FACILITY(result) == FACILITY_WIN32 ? seam_code(HRESULT_CODE(result)) : static_cast<int>(result);
}

std::string hresult_message(HRESULT result) {
  ComPtr<IErrorInfo> info;
  if (::GetErrorInfo(0, info.out()) == S_OK && info) {
    BSTR description = nullptr;
    if (SUCCEEDED(info->GetDescription(&description)) && description != nullptr) {
      std::string text = narrow(description);
      ::SysFreeString(description);
      while (!text.empty() && (text.back() == '\n' || text.back() == '\r' || text.back() == ' ' || text.back() == '\t'))
        text.pop_back();
      if (!text.empty()) return text;
    }
  }
  // The message table knows a Win32 error by its own number; any other HRESULT (E_FAIL, the shell's and COM's
  // own facilities) by its whole value.
  return system_message(HRESULT_FACILITY(result) == FACILITY_WIN32 ? HRESULT_CODE(result) : static_cast<DWORD>(result));
}

}  // namespace orivane::platform::win32
