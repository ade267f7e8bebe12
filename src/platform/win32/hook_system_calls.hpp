#pragma once
// The system calls by which the input hooks' thread holds its hooks and hears the session's unlock, gathered so
// that a test can have the system refuse one; the program always uses the system's own.

// <windows.h> comes first: the other system headers build on it.
// clang-format off
#include <windows.h>
#include <wtsapi32.h>
// clang-format on

#include <memory>

#include "platform/input.hpp"

namespace orivane::platform::win32 {

struct HookSystemCalls {
  HHOOK(WINAPI* set_hook)(int kind, HOOKPROC procedure, HINSTANCE module, DWORD thread) = ::SetWindowsHookExW;
  BOOL(WINAPI* register_session_notices)(HWND window, DWORD scope) = ::WTSRegisterSessionNotification;
  // How long the thread waits before it asks again for the session's notices after the system refused them (it
  // does before its session services run, early in a logon), and how often it asks.
  UINT retry_period_ms = 5000;
  int retries = 60;
};

std::unique_ptr<Input> make_win32_input(const HookSystemCalls& calls);

}  // namespace orivane::platform::win32
