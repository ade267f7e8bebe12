// Built into core (see src/core/CMakeLists.txt): the one place core reaches the operating system.
#include "core/os_thread_name.hpp"

#include <windows.h>

#include <string>

namespace orivane::core::os {

void set_thread_name(std::string_view name) {
  // SetThreadDescription exists from Windows 10 1607 on; looked up so that older systems still start.
  using SetDescription = HRESULT(WINAPI*)(HANDLE, PCWSTR);
  static const auto set_description = reinterpret_cast<SetDescription>(
      reinterpret_cast<void*>(::GetProcAddress(::GetModuleHandleW(L"kernel32.dll"), "SetThreadDescription")));
  if (set_description == nullptr || name.empty()) return;
  const int size = ::MultiByteToWideChar(CP_UTF8, 0, name.data(), static_cast<int>(name.size()), nullptr, 0);
  if (size <= 0) return;
  std::wstring wide(static_cast<std::size_t>(size), L'\0');
  ::MultiByteToWideChar(CP_UTF8, 0, name.data(), static_cast<int>(name.size()), wide.data(), size);
  (void)set_description(::GetCurrentThread(), wide.c_str());
}

}  // namespace orivane::core::os
