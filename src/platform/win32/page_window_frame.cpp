#include "platform/win32/page_window_frame.hpp"

#include <cmath>

namespace orivane::platform::win32 {
namespace {

// The frame's share of the window: how far the client area lies inside the window rectangle on each side.
RECT client_insets(HWND window) {
  RECT outer{};
  RECT client{};
  ::GetWindowRect(window, &outer);
  ::GetClientRect(window, &client);
  POINT origin{0, 0};
  ::ClientToScreen(window, &origin);
  return {origin.x - outer.left, origin.y - outer.top, outer.right - (origin.x + client.right),
          outer.bottom - (origin.y + client.bottom)};
}

// The first rectangle is the window's, to be turned into its client area: both the form the message takes while
// the window is made (a rectangle alone) and the later one.
LRESULT client_without_title_bar(HWND window, WPARAM wparam, LPARAM lparam) {
  RECT& area = wparam ? reinterpret_cast<NCCALCSIZE_PARAMS*>(lparam)->rgrc[0] : *reinterpret_cast<RECT*>(lparam);
  const RECT proposed = area;
  const LRESULT result = ::DefWindowProcW(window, WM_NCCALCSIZE, wparam, lparam);
  // A maximised window's frame lies beyond the monitor's edges; without it at the top the page would too.
  const LONG border = area.left - proposed.left;
  area.top = proposed.top + (::IsZoomed(window) ? border : 0);
  return result;
}

}  // namespace

DWORD page_window_style(bool frameless, bool resizable) {
  if (frameless) {
    // The caption bit keeps what the system gives a window with a title bar (snapping, the taskbar's minimise);
    // the title bar itself is taken out of the frame.
    return resizable ? WS_POPUP | WS_CAPTION | WS_THICKFRAME | WS_SYSMENU | WS_MINIMIZEBOX | WS_MAXIMIZEBOX : WS_POPUP;
  }
  return resizable ? WS_OVERLAPPEDWINDOW : WS_OVERLAPPEDWINDOW & ~(WS_THICKFRAME | WS_MAXIMIZEBOX);
}

std::optional<LRESULT> frame_message(HWND window, const PageFrame& frame, UINT message, WPARAM wparam, LPARAM lparam) {
  if (message == WM_NCCALCSIZE && frame.sizing) return client_without_title_bar(window, wparam, lparam);
  if (message == WM_GETMINMAXINFO && (frame.min_width > 0 || frame.min_height > 0)) {
    const UINT dpi = ::GetDpiForWindow(window);
    const double scale = dpi == 0 ? 1.0 : dpi / 96.0;
    const RECT insets = client_insets(window);
    auto* limits = reinterpret_cast<MINMAXINFO*>(lparam);
    limits->ptMinTrackSize.x = std::lround(frame.min_width * scale) + insets.left + insets.right;
    limits->ptMinTrackSize.y = std::lround(frame.min_height * scale) + insets.top + insets.bottom;
    return 0;
  }
  return std::nullopt;
}

bool place_client_area(HWND window, const RECT& client, UINT flags) {
  const RECT insets = client_insets(window);
  return ::SetWindowPos(window, nullptr, client.left - insets.left, client.top - insets.top,
                        client.right - client.left + insets.left + insets.right,
                        client.bottom - client.top + insets.top + insets.bottom, flags) != FALSE;
}

void begin_system_move(HWND window) {
  // A press that already ended starts nothing: the system's move would wait for a release that never comes. The
  // key state is the physical buttons'; the primary one is the right one when the buttons are swapped.
  const int primary = ::GetSystemMetrics(SM_SWAPBUTTON) ? VK_RBUTTON : VK_LBUTTON;
  if ((::GetAsyncKeyState(primary) & 0x8000) == 0) return;
  POINT at{};
  ::GetCursorPos(&at);
  // The page's web view holds the pointer since the press; the move takes it over.
  ::ReleaseCapture();
  ::PostMessageW(window, WM_NCLBUTTONDOWN, HTCAPTION, MAKELPARAM(at.x, at.y));
}

}  // namespace orivane::platform::win32
