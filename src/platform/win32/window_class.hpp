#pragma once
// Registering a window class of this program's own: once per process, a second registration of the same name
// being no fault (another start of the same service, or a test making it again).

// <windows.h> comes first: the other system headers build on it.
// clang-format off
#include <windows.h>
// clang-format on

#include <string_view>

#include "core/result.hpp"

namespace orivane::platform::win32 {

// `what` opens the error text when the system refuses the class.
core::Result<void> register_window_class(const wchar_t* name, WNDPROC procedure, std::string_view what);

}  // namespace orivane::platform::win32
