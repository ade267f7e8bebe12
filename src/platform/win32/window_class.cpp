#include "platform/win32/window_class.hpp"

#include "platform/win32/wide.hpp"

namespace orivane::platform::win32 {

core::Result<void> register_window_class(const wchar_t* name, WNDPROC procedure, std::string_view what) {
  WNDCLASSEXW window_class{};
  window_class.cbSize = sizeof window_class;
  window_class.lpfnWndProc = procedure;
  window_class.hInstance = ::GetModuleHandleW(nullptr);
  // Without a class cursor the pointer keeps whatever shape it had when it came over the window.
  window_class.hCursor = ::LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
  window_class.lpszClassName = name;
  if (::RegisterClassExW(&window_class) != 0 || ::GetLastError() == ERROR_CLASS_ALREADY_EXISTS) return core::ok();
  return last_error(what);
}

}  // namespace orivane::platform::win32
