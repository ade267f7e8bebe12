/*
 * DllMain writes one line to standard output at process detach, if the exported function has set
 * the flag they share.
 */
#include <windows.h>

#include <atomic>

#include "contract/world/detach_probe.hpp"

namespace {

std::atomic<bool> g_armed{false};

}  // namespace

extern "C" __declspec(dllexport) void orivane_arm_detach_probe() { g_armed = true; }

extern "C" BOOL WINAPI DllMain(HINSTANCE, DWORD reason, LPVOID) {
  if (reason == DLL_PROCESS_DETACH && g_armed) {
    constexpr char said[] = "module detach ran\n";
    // The count below drops the terminating zero: 18 bytes.
    DWORD written = 0;
    ::WriteFile(::GetStdHandle(STD_OUTPUT_HANDLE), said, sizeof said - 1, &written, nullptr);
  }
  return TRUE;
}
