// The monitors on Windows: the system's display list with each monitor's device name, rectangle, work area and
// DPI. The per-monitor DPI comes from shcore where the system has it (Windows 8.1 on), else the screen's DPI.
#include <windows.h>

#include "platform/monitors.hpp"
#include "platform/win32/services.hpp"
#include "platform/win32/wide.hpp"

namespace orivane::platform::win32 {
namespace {

using GetDpiForMonitorCall = HRESULT(WINAPI*)(HMONITOR, int, UINT*, UINT*);
constexpr int effective_dpi = 0;  // MDT_EFFECTIVE_DPI

Rect rect_of(const RECT& rect) { return {rect.left, rect.top, rect.right, rect.bottom}; }

std::uint32_t screen_dpi() {
  HDC screen = ::GetDC(nullptr);
  const int dpi = screen != nullptr ? ::GetDeviceCaps(screen, LOGPIXELSX) : 0;
  if (screen != nullptr) ::ReleaseDC(nullptr, screen);
  return dpi > 0 ? static_cast<std::uint32_t>(dpi) : 96;
}

class Win32Monitors final : public Monitors {
 public:
  Win32Monitors() {
    if (HMODULE shcore = ::LoadLibraryW(L"shcore.dll")) {
      m_dpi_for_monitor =
          reinterpret_cast<GetDpiForMonitorCall>(reinterpret_cast<void*>(::GetProcAddress(shcore, "GetDpiForMonitor")));
    }
  }

  core::Result<std::vector<MonitorDesc>> list() override {
    struct Walk {
      const Win32Monitors* self;
      std::vector<MonitorDesc> found;
    } walk{this, {}};
    const auto visit = [](HMONITOR monitor, HDC, LPRECT, LPARAM data) -> BOOL {
      auto& into = *reinterpret_cast<Walk*>(data);
      MONITORINFOEXW info{};
      info.cbSize = sizeof(info);
      if (!::GetMonitorInfoW(monitor, &info)) return TRUE;
      into.found.push_back({.device_name = narrow(info.szDevice),
                            .rect = rect_of(info.rcMonitor),
                            .work = rect_of(info.rcWork),
                            .dpi = into.self->dpi_of(monitor),
                            .primary = (info.dwFlags & MONITORINFOF_PRIMARY) != 0});
      return TRUE;
    };
    if (!::EnumDisplayMonitors(nullptr, nullptr, visit, reinterpret_cast<LPARAM>(&walk))) {
      return last_error("cannot list the monitors");
    }
    return walk.found;
  }

 private:
  std::uint32_t dpi_of(HMONITOR monitor) const {
    UINT x = 0;
    UINT y = 0;
    if (m_dpi_for_monitor != nullptr && m_dpi_for_monitor(monitor, effective_dpi, &x, &y) == S_OK && x > 0) return x;
    return screen_dpi();
  }

  GetDpiForMonitorCall m_dpi_for_monitor = nullptr;
};

}  // namespace

std::unique_ptr<Monitors> make_win32_monitors() { return std::make_unique<Win32Monitors>(); }

}  // namespace orivane::platform::win32
