#pragma once
// This process's top-level window of a class, as the tests find the platform's hidden windows.
#include <windows.h>

#include <string_view>

namespace orivane::testing_support {

inline HWND own_top_level_window(std::wstring_view class_name) {
  struct Search {
    std::wstring_view class_name;
    HWND found = nullptr;
  } search{class_name};
  ::EnumWindows(
      [](HWND window, LPARAM data) -> BOOL {
        auto& wanted = *reinterpret_cast<Search*>(data);
        wchar_t name[64] = {};
        DWORD process = 0;
        ::GetWindowThreadProcessId(window, &process);
        if (process != ::GetCurrentProcessId() || ::GetClassNameW(window, name, 64) == 0 ||
            std::wstring_view(name) != wanted.class_name) {
          return TRUE;
        }
        wanted.found = window;
        return FALSE;
      },
      reinterpret_cast<LPARAM>(&search));
  return search.found;
}

}  // namespace orivane::testing_support
