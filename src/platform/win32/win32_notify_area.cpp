// The notification area's needs on Windows: messages with a time-out or posted, memory reserved in another
// process and read back, icons and client areas drawn into 32-bit top-down bitmaps. Every handle and GDI object
// is released on every path.
#include <windows.h>

#include <algorithm>
#include <condition_variable>
#include <mutex>

#include "core/stop.hpp"
#include "platform/notify_area.hpp"
#include "platform/win32/handle.hpp"
#include "platform/win32/services.hpp"
#include "platform/win32/ui_thread.hpp"
#include "platform/win32/wide.hpp"
#include "platform/win32/window_handle.hpp"

namespace orivane::platform::win32 {
namespace {

HICON icon_of(std::uint64_t icon) { return reinterpret_cast<HICON>(static_cast<std::uintptr_t>(icon)); }

class Win32RemoteMemory final : public RemoteMemory {
 public:
  Win32RemoteMemory(Handle process, void* block) : m_process(std::move(process)), m_block(block) {}
  ~Win32RemoteMemory() override { ::VirtualFreeEx(m_process.get(), m_block, 0, MEM_RELEASE); }

  std::uint64_t block() const override { return reinterpret_cast<std::uintptr_t>(m_block); }

  core::Result<std::vector<std::uint8_t>> read(std::uint64_t address, std::size_t size) override {
    std::vector<std::uint8_t> bytes(size);
    SIZE_T copied = 0;
    if (!::ReadProcessMemory(m_process.get(), reinterpret_cast<const void*>(static_cast<std::uintptr_t>(address)),
                             bytes.data(), size, &copied)) {
      return last_error("reading another process's memory");
    }
    if (copied != size) return error_from(ERROR_PARTIAL_COPY, "reading another process's memory");
    return bytes;
  }

 private:
  Handle m_process;
  void* m_block;
};

// A memory device context holding a 32-bit top-down bitmap of the given size, filled with one colour; `draw`
// paints into it and the pixels are then copied out.
template <typename Draw>
core::Result<Bitmap> draw_into_bitmap(std::uint32_t width, std::uint32_t height, COLORREF fill, Draw draw) {
  if (width == 0 || height == 0) return error_from(ERROR_INVALID_PARAMETER, "drawing an empty picture");
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof(info.bmiHeader);
  info.bmiHeader.biWidth = static_cast<LONG>(width);
  info.bmiHeader.biHeight = -static_cast<LONG>(height);
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  HDC memory = ::CreateCompatibleDC(nullptr);
  if (memory == nullptr) return last_error("making a drawing surface");
  void* bits = nullptr;
  HBITMAP bitmap = ::CreateDIBSection(memory, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  if (bitmap == nullptr) {
    ::DeleteDC(memory);
    return last_error("making a drawing surface");
  }
  HGDIOBJ previous = ::SelectObject(memory, bitmap);
  const RECT all{0, 0, static_cast<LONG>(width), static_cast<LONG>(height)};
  HBRUSH brush = ::CreateSolidBrush(fill);
  ::FillRect(memory, &all, brush);
  ::DeleteObject(brush);
  const bool drawn = draw(memory);
  ::GdiFlush();
  Bitmap out{width, height, {}};
  if (drawn) {
    const auto* pixels = static_cast<const std::uint8_t*>(bits);
    out.bgra.assign(pixels, pixels + std::size_t{width} * height * 4);
  }
  const DWORD error = drawn ? 0 : ::GetLastError();
  ::SelectObject(memory, previous);
  ::DeleteObject(bitmap);
  ::DeleteDC(memory);
  if (!drawn) return error_from(error != 0 ? error : ERROR_INVALID_PARAMETER, "drawing a picture");
  return out;
}

// The tray host's window hands its messages to the handler kept in its user data.
LRESULT CALLBACK host_procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  const auto* handle = reinterpret_cast<const HostMessageHandler*>(::GetWindowLongPtrW(window, GWLP_USERDATA));
  if (handle == nullptr) return ::DefWindowProcW(window, message, wparam, lparam);
  HostMessage event{.message = message, .wparam = wparam, .lparam = lparam};
  if (message == WM_TIMER) {
    event.kind = HostMessage::Kind::timer;
    event.timer = static_cast<std::uint32_t>(wparam);
  } else if (message == WM_COPYDATA) {
    event.kind = HostMessage::Kind::copy_data;
    if (const auto* copy = reinterpret_cast<const COPYDATASTRUCT*>(lparam)) {
      event.has_copy = true;
      event.copy_kind = copy->dwData;
      if (copy->lpData != nullptr) {
        const auto* bytes = static_cast<const std::uint8_t*>(copy->lpData);
        event.copy_bytes.assign(bytes, bytes + copy->cbData);
      }
    }
  }
  if (const auto result = (*handle)(event)) return static_cast<LRESULT>(*result);
  return ::DefWindowProcW(window, message, wparam, lparam);
}

COLORREF colour_ref(std::uint32_t rgb) { return RGB((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF); }

// Blocks the calling thread until the stop is asked for.
void wait_for_stop(const core::StopToken& stop) {
  std::mutex lock;
  std::condition_variable changed;
  bool stopped = false;
  core::StopCallback wake(stop, [&] {
    std::lock_guard guard(lock);
    stopped = true;
    changed.notify_all();
  });
  std::unique_lock guard(lock);
  changed.wait(guard, [&] { return stopped; });
}

class Win32NotifyArea final : public NotifyArea {
 public:
  explicit Win32NotifyArea(UiThread& ui) : m_ui(ui) {}

  core::Result<std::int64_t> send_message(WindowHandle window, std::uint32_t message, std::uint64_t wparam,
                                          std::int64_t lparam, std::chrono::milliseconds timeout) override {
    DWORD_PTR result = 0;
    ::SetLastError(0);
    if (::SendMessageTimeoutW(hwnd_of(window), message, static_cast<WPARAM>(wparam), static_cast<LPARAM>(lparam),
                              SMTO_ABORTIFHUNG, static_cast<UINT>(timeout.count()), &result) == 0) {
      const DWORD error = ::GetLastError();
      // A hung window is given up at once without an error number of its own.
      return error_from(error == 0 ? ERROR_TIMEOUT : error, "sending a message");
    }
    return static_cast<std::int64_t>(static_cast<LRESULT>(result));
  }

  core::Result<void> post_message(WindowHandle window, std::uint32_t message, std::uint64_t wparam,
                                  std::int64_t lparam) override {
    if (!::PostMessageW(hwnd_of(window), message, static_cast<WPARAM>(wparam), static_cast<LPARAM>(lparam))) {
      return last_error("posting a message");
    }
    return core::ok();
  }

  core::Result<std::unique_ptr<RemoteMemory>> reserve_remote_memory(std::uint32_t process_id,
                                                                    std::size_t size) override {
    Handle process(::OpenProcess(PROCESS_QUERY_INFORMATION | PROCESS_VM_OPERATION | PROCESS_VM_READ | PROCESS_VM_WRITE,
                                 FALSE, process_id));
    if (!process) return last_error("opening another process");
    void* block = ::VirtualAllocEx(process.get(), nullptr, size, MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE);
    if (block == nullptr) return last_error("reserving memory in another process");
    return std::unique_ptr<RemoteMemory>(std::make_unique<Win32RemoteMemory>(std::move(process), block));
  }

  core::Result<void> allow_foreground(std::uint32_t process_id) override {
    if (!::AllowSetForegroundWindow(process_id)) return last_error("allowing another process the foreground");
    return core::ok();
  }

  core::Result<ClientSize> client_size(WindowHandle window) override {
    RECT client{};
    if (!::GetClientRect(hwnd_of(window), &client)) return last_error("reading a window's client area");
    return ClientSize{static_cast<std::uint32_t>(std::max<LONG>(0, client.right - client.left)),
                      static_cast<std::uint32_t>(std::max<LONG>(0, client.bottom - client.top))};
  }

  core::Result<Bitmap> client_picture(WindowHandle window) override {
    const auto size = client_size(window);
    if (!size) return size.error();
    return draw_into_bitmap(size->width, size->height, RGB(0, 0, 0),
                            [&](HDC memory) { return ::PrintWindow(hwnd_of(window), memory, PW_CLIENTONLY) != 0; });
  }

  core::Result<std::uint32_t> icon_width(std::uint64_t icon) override {
    ICONINFO parts{};
    if (!::GetIconInfo(icon_of(icon), &parts)) return last_error("reading an icon");
    BITMAP measured{};
    // A monochrome icon has only its mask (the shape and the picture stacked), which is as wide as the icon.
    const HBITMAP measure = parts.hbmColor != nullptr ? parts.hbmColor : parts.hbmMask;
    const bool known = measure != nullptr && ::GetObjectW(measure, sizeof(measured), &measured) != 0;
    if (parts.hbmColor != nullptr) ::DeleteObject(parts.hbmColor);
    if (parts.hbmMask != nullptr) ::DeleteObject(parts.hbmMask);
    if (!known) return error_from(ERROR_INVALID_PARAMETER, "reading an icon's size");
    return static_cast<std::uint32_t>(measured.bmWidth);
  }

  core::Result<Bitmap> draw_icon(std::uint64_t icon, std::uint32_t size, std::uint32_t fill) override {
    return draw_into_bitmap(size, size, colour_ref(fill), [&](HDC memory) {
      return ::DrawIconEx(memory, 0, 0, icon_of(icon), static_cast<int>(size), static_cast<int>(size), 0, nullptr,
                          DI_NORMAL) != 0;
    });
  }

  // The window is the window thread's, and so is every call of `handle`; the calling thread only waits for the
  // stop, then has the window taken down.
  HostWindowRun run_host_window(const HostWindowSetup& setup, const std::function<void(WindowHandle)>& created,
                                const HostMessageHandler& handle, core::StopToken stop) override {
    using Failure = HostWindowRun::Failure;
    const HINSTANCE instance = ::GetModuleHandleW(nullptr);
    if (instance == nullptr) return {Failure::module, last_error("finding the program's module")};
    const std::wstring class_name = wide(setup.class_name);
    WNDCLASSEXW window_class{};
    window_class.cbSize = sizeof(window_class);
    window_class.lpfnWndProc = host_procedure;
    window_class.hInstance = instance;
    window_class.lpszClassName = class_name.c_str();
    if (::RegisterClassExW(&window_class) == 0) {
      return {Failure::class_registration, last_error("registering the tray host's class")};
    }
    const std::wstring property = wide(setup.property);
    // The window thread fills the slot; should the answer come too late, the work after it takes the window down.
    auto slot = std::make_shared<HWND>(nullptr);
    auto made = m_ui.run<HWND>([class_name, property, instance, slot, handler = &handle]() -> core::Result<HWND> {
      HWND window = ::CreateWindowExW(WS_EX_NOACTIVATE | WS_EX_TOOLWINDOW | WS_EX_TOPMOST, class_name.c_str(), nullptr,
                                      WS_POPUP, 0, 0, 0, 0, nullptr, nullptr, instance, nullptr);
      if (window == nullptr) return last_error("making the tray host's window");
      ::SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(handler));
      ::SetPropW(window, property.c_str(), reinterpret_cast<HANDLE>(1));
      // As the taskbar's own window does: programs of a lower integrity level (sandboxed browsers, store apps)
      // send their icons too, and the system would drop their WM_COPYDATA to a window of this level.
      ::ChangeWindowMessageFilterEx(window, WM_COPYDATA, MSGFLT_ALLOW, nullptr);
      *slot = window;
      return window;
    });
    const auto take_down = [property, slot] {
      if (*slot == nullptr) return core::ok();
      ::SetWindowLongPtrW(*slot, GWLP_USERDATA, 0);
      ::RemovePropW(*slot, property.c_str());
      ::DestroyWindow(*slot);
      return core::ok();
    };
    if (!made) {
      if (made.error().code == error_code::timeout) (void)m_ui.post(take_down);
      ::UnregisterClassW(class_name.c_str(), instance);
      return {Failure::window_creation, made.error()};
    }
    created({static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(*made))});
    (void)m_ui.run<void>([window = *made, timers = setup.timers] {
      for (const auto& timer : timers) ::SetTimer(window, timer.id, static_cast<UINT>(timer.period.count()), nullptr);
      return core::ok();
    });
    wait_for_stop(stop);
    (void)m_ui.run_teardown<void>(take_down);
    ::UnregisterClassW(class_name.c_str(), instance);
    return {};
  }

  core::Result<std::int64_t> send_copy_data(WindowHandle window, std::uint64_t wparam, std::uint64_t kind,
                                            std::span<const std::uint8_t> bytes,
                                            std::chrono::milliseconds timeout) override {
    COPYDATASTRUCT copy{};
    copy.dwData = static_cast<ULONG_PTR>(kind);
    copy.cbData = static_cast<DWORD>(bytes.size());
    copy.lpData = bytes.empty() ? nullptr : const_cast<std::uint8_t*>(bytes.data());
    return send_message(window, WM_COPYDATA, wparam, reinterpret_cast<LPARAM>(&copy), timeout);
  }

  core::Result<void> broadcast_registered_message(std::string_view name) override {
    const UINT message = ::RegisterWindowMessageW(wide(name).c_str());
    if (message == 0) return last_error("registering a message");
    if (!::SendNotifyMessageW(HWND_BROADCAST, message, 0, 0)) return last_error("broadcasting a message");
    return core::ok();
  }

 private:
  UiThread& m_ui;
};

}  // namespace

std::unique_ptr<NotifyArea> make_win32_notify_area(UiThread& ui) { return std::make_unique<Win32NotifyArea>(ui); }

}  // namespace orivane::platform::win32
