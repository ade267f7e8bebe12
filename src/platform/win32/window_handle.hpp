#pragma once
// A window of the system as the seam names it.

#include <windows.h>

#include <cstdint>

#include "platform/types.hpp"

namespace orivane::platform::win32 {

inline WindowHandle handle_of(HWND window) {
  return {static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(window))};
}

inline HWND hwnd_of(WindowHandle window) { return reinterpret_cast<HWND>(static_cast<std::uintptr_t>(window.value)); }

}  // namespace orivane::platform::win32
