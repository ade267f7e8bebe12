// The window table on Windows: enumeration, classes, owner, styles, regions, z-order with the top-most pin,
// window from point, process ids, the foreground window, properties, the pointer and commands sent with a
// time-out. Windows the program creates get a window class of the asked name (the arrow cursor, close requests
// left to their owner), and belong to the window thread: changes to them are made there, whichever thread asks.
#include <windows.h>
// After windows.h: the subclass calls, the app-bar messages and the window manager's attributes.
#include <commctrl.h>
#include <dwmapi.h>
#include <shellapi.h>

#include <map>
#include <mutex>
#include <set>

#include "platform/region_data.hpp"
#include "platform/win32/com_ptr.hpp"
#include "platform/win32/services.hpp"
#include "platform/win32/ui_thread.hpp"
#include "platform/win32/wide.hpp"
#include "platform/win32/window_class.hpp"
#include "platform/win32/window_handle.hpp"
#include "platform/windows.hpp"

namespace orivane::platform::win32 {
namespace {

// The pin's subclass identifier: "LIFT" in ASCII, most significant byte first.
constexpr UINT_PTR pin_subclass_id = 0x4C494654;

// Turns the null that window lookups use for "none" into an empty optional, so callers here never
// pass on a null handle as a window.
std::optional<WindowHandle> found(HWND window) {
  if (window == nullptr) return std::nullopt;
  return handle_of(window);
}

core::Error no_window() { return error_from(ERROR_INVALID_WINDOW_HANDLE, "no such window"); }

// Windows that are pinned to the top-most band, and the shapes of the regions the program gave its windows
// (the system keeps a region only as pixels).
struct Records {
  // Guards both containers below, which are reached from the window thread and from whichever
  // thread asks. It is not recursive, so it must not be held across a call that can send the
  // window a message: pin_procedure takes it again through is_pinned.
  std::mutex lock;
  std::set<HWND> pinned;
  std::map<HWND, Region> regions;
};
Records& records() {
  // A function-local static is built once, on first use, even when threads race for it, and all
  // callers share that one instance.
  static Records shared;
  return shared;
}

bool is_pinned(HWND window) {
  auto& shared = records();
  std::lock_guard guard(shared.lock);
  return shared.pinned.contains(window);
}

// Any z-order change of a pinned window is turned into one into the top-most band.
LRESULT CALLBACK pin_procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam, UINT_PTR, DWORD_PTR) {
  // The rest of the chain runs first, so the change made below is the last word on the position
  // for the handlers behind this one.
  const LRESULT result = ::DefSubclassProc(window, message, wparam, lparam);
  if (message == WM_WINDOWPOSCHANGING && is_pinned(window)) {
    auto* position = reinterpret_cast<WINDOWPOS*>(lparam);
    // hwndInsertAfter counts only while SWP_NOZORDER is clear, so plain moves and resizes pass
    // through untouched. A request for HWND_BOTTOM on a pinned window leaves here as HWND_TOPMOST.
    if ((position->flags & SWP_NOZORDER) == 0) position->hwndInsertAfter = HWND_TOPMOST;
  }
  return result;
}

std::string class_of(HWND window) {
  wchar_t name[256] = {};
  const int length = ::GetClassNameW(window, name, 256);
  // A failed call returns 0, which gives an empty class name rather than an error.
  return narrow(std::wstring_view(name, length > 0 ? static_cast<std::size_t>(length) : 0));
}

// The title the system keeps for the window. Read without a message: GetWindowText would send WM_GETTEXT to a
// window of this process and wait for its thread to answer.
std::string title_of(HWND window) {
  std::wstring text(256, L'\0');
  for (;;) {
    const int length = ::InternalGetWindowText(window, text.data(), static_cast<int>(text.size()));
    const auto read = length > 0 ? static_cast<std::size_t>(length) : 0;
    // The call cuts a long title silently, so a text that fills the buffer up to its terminator
    // may be incomplete. With 256 characters of room, a title of 254 is accepted (255 < 256),
    // while a length of 255 doubles the buffer to 512 and reads again. An empty title or a failed
    // call gives 0 and returns an empty string.
    if (read + 1 < text.size()) {
      text.resize(read);
      return narrow(text);
    }
    text.resize(text.size() * 2);
  }
}

// The region as the program set it; for other windows its bounding box, which is all the system tells.
std::optional<Region> region_of(HWND window) {
  {
    auto& shared = records();
    std::lock_guard guard(shared.lock);
    // A recorded region wins over the system's answer because it still holds the separate shapes.
    // It is copied out under the lock, and the inner block frees the lock before the system calls
    // below.
    if (const auto known = shared.regions.find(window); known != shared.regions.end()) return known->second;
  }
  // GetWindowRgn copies into a region that must already exist, so an empty one is made for it and
  // deleted again before returning.
  HRGN region = ::CreateRectRgn(0, 0, 0, 0);
  const int kind = ::GetWindowRgn(window, region);
  RECT box{};
  if (kind != ERROR) ::GetRgnBox(region, &box);
  ::DeleteObject(region);
  // ERROR is also the answer for a window without a region, which shows in full. That stays
  // distinct from an empty Region, returned for NULLREGION, where nothing of the window shows.
  if (kind == ERROR) return std::nullopt;
  if (kind == NULLREGION) return Region{};
  return Region{{.rect = {box.left, box.top, box.right, box.bottom}}};
}

// Builds one shape as a new system region that the caller must delete. The corner sizes are the
// width and height of the ellipse that rounds the corners, and they are read only for the rounded
// kind.
HRGN shape_region(const RegionShape& shape) {
  const Rect& r = shape.rect;
  switch (shape.kind) {
    case RegionShape::Kind::ellipse:
      return ::CreateEllipticRgn(r.left, r.top, r.right, r.bottom);
    case RegionShape::Kind::rounded:
      return ::CreateRoundRectRgn(r.left, r.top, r.right, r.bottom, shape.corner_width, shape.corner_height);
    case RegionShape::Kind::rectangle:
      break;
  }
  return ::CreateRectRgn(r.left, r.top, r.right, r.bottom);
}

// The procedure of the windows the program makes: the program alone ends them, so a request to close one (Alt+F4
// on it, a close from the taskbar) is left to whoever shows something in it (a page host hears it through its
// subclass) and never destroys it under them.
LRESULT CALLBACK own_window_procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  // DefWindowProc would answer WM_CLOSE by destroying the window. destroy_window is not affected,
  // since it calls DestroyWindow directly and sends no close request.
  if (message == WM_CLOSE) return 0;
  return ::DefWindowProcW(window, message, wparam, lparam);
}

core::Result<void> register_class(const std::wstring& name) {
  WNDCLASSEXW existing{};
  existing.cbSize = sizeof(existing);
  // A name can be registered only once per module, so a class left by an earlier window of the
  // same name is reused and counts as success.
  if (::GetClassInfoExW(::GetModuleHandleW(nullptr), name.c_str(), &existing)) return core::ok();
  return register_window_class(name.c_str(), own_window_procedure, "cannot register the window class " + narrow(name));
}

// Windows shows a layered window only once its layered attributes are set: one of ours is opaque until its owner
// says otherwise, never invisible. Other programs' windows are theirs to draw.
void make_layered_drawn(HWND window) {
  DWORD process = 0;
  ::GetWindowThreadProcessId(window, &process);
  // Both conditions must hold: the window is in this process, and the layered bit is already in
  // its extended style. Callers therefore set the style before calling this.
  if (process != ::GetCurrentProcessId() || (::GetWindowLongPtrW(window, GWL_EXSTYLE) & WS_EX_LAYERED) == 0) return;
  BYTE alpha = 0;
  DWORD flags = 0;
  // The read fails while no attributes have been set, and only then is full opacity (255) applied.
  // An alpha the owner chose earlier is kept.
  if (!::GetLayeredWindowAttributes(window, nullptr, &alpha, &flags)) {
    ::SetLayeredWindowAttributes(window, 0, 255, LWA_ALPHA);
  }
}

core::Result<void> set_long(WindowHandle window, int index, LONG_PTR value, std::string_view what) {
  if (!::IsWindow(hwnd_of(window))) return no_window();
  ::SetLastError(0);
  // SetWindowLongPtr returns the previous value, so 0 can mean either failure or an old value of
  // 0. Clearing the last error beforehand tells them apart: a first owner set on a window without
  // one returns 0 with no error and is a success.
  if (::SetWindowLongPtrW(hwnd_of(window), index, value) == 0 && ::GetLastError() != 0) return last_error(what);
  return core::ok();
}

core::Result<void> reposition(WindowHandle window, HWND after, int x, int y, int cx, int cy, UINT flags,
                              std::string_view what) {
  // SWP_NOACTIVATE is added to whatever the caller passes, so no move, style or z-order change
  // made through here takes the focus. With SWP_NOZORDER in the flags, the after argument is
  // ignored.
  if (!::SetWindowPos(hwnd_of(window), after, x, y, cx, cy, flags | SWP_NOACTIVATE)) return last_error(what);
  return core::ok();
}

// A region or pin recorded for a window is dropped with it; a new window never inherits one from a window that
// had its handle before.
void forget(HWND window) {
  auto& shared = records();
  std::lock_guard guard(shared.lock);
  shared.pinned.erase(window);
  shared.regions.erase(window);
}

core::Result<WindowHandle> create_own_window(const NewWindow& new_window) {
  const std::wstring class_name = wide(new_window.class_name);
  if (auto registered = register_class(class_name); !registered) return registered.error();
  const Rect& r = new_window.rect;
  // The visible bit is held back so that the window does not appear during creation, before its
  // layered attributes are set. It is shown at the end if asked for, and without being activated.
  const DWORD style = new_window.style & ~static_cast<DWORD>(WS_VISIBLE);
  HWND window =
      ::CreateWindowExW(new_window.ex_style, class_name.c_str(), wide(new_window.title).c_str(), style, r.left, r.top,
                        r.width(), r.height(), nullptr, nullptr, ::GetModuleHandleW(nullptr), nullptr);
  if (window == nullptr) return last_error("cannot create a window of class " + new_window.class_name);
  // Must come before the handle is handed out, since a stale pin or region under the same handle
  // value would otherwise be taken for this window's.
  forget(window);
  make_layered_drawn(window);
  if (new_window.visible) ::ShowWindow(window, SW_SHOWNOACTIVATE);
  return handle_of(window);
}

core::Result<void> show_window(WindowHandle window, int command) {
  // ShowWindow returns whether the window was visible before, not whether the call worked, so a
  // missing window has to be caught here.
  if (!::IsWindow(hwnd_of(window))) return no_window();
  ::ShowWindow(hwnd_of(window), command);
  return core::ok();
}

core::Result<void> set_shaped_region(WindowHandle window, const std::optional<Region>& region) {
  const HWND hwnd = hwnd_of(window);
  if (!::IsWindow(hwnd)) return no_window();
  // A null region passed to SetWindowRgn removes the window's region, which is what an absent
  // optional asks for. A present but empty list builds an empty region instead and hides the whole
  // window.
  HRGN combined = nullptr;
  if (region) {
    combined = ::CreateRectRgn(0, 0, 0, 0);
    // Shapes apply in list order onto an empty start. Adding a rectangle from 0 to 100 and then
    // subtracting an ellipse from 20 to 40 leaves a hole; in the reverse order the subtraction
    // removes nothing and the rectangle fills the hole.
    for (const auto& shape : *region) {
      HRGN part = shape_region(shape);
      ::CombineRgn(combined, combined, part, shape.op == RegionShape::Op::subtract ? RGN_DIFF : RGN_OR);
      ::DeleteObject(part);
    }
  }
  // On success the system owns the region.
  if (!::SetWindowRgn(hwnd, combined, TRUE)) {
    // When the call fails the region still belongs to this code and must be freed. After a success
    // it must be neither used nor deleted.
    if (combined != nullptr) ::DeleteObject(combined);
    return last_error("cannot set the window region");
  }
  // The lock is taken only after SetWindowRgn, which sends WM_WINDOWPOSCHANGING to the window. A
  // pinned window's procedure locks the same mutex, so holding it across that call would deadlock.
  // Recording last also means a failed call leaves the earlier record in place.
  auto& shared = records();
  std::lock_guard guard(shared.lock);
  if (region) {
    shared.regions[hwnd] = *region;
  } else {
    shared.regions.erase(hwnd);
  }
  return core::ok();
}

// Only records the wish and installs the procedure that enforces it; the window itself is not
// moved. A pin takes effect at the window's next z-order change, and unpinning leaves the window
// in whichever band it is in.
core::Result<void> pin(WindowHandle window, bool pinned) {
  const HWND hwnd = hwnd_of(window);
  if (!::IsWindow(hwnd)) return no_window();
  // Installing again replaces the earlier installation; the subclass stays and only acts while pinned.
  if (pinned && !::SetWindowSubclass(hwnd, pin_procedure, pin_subclass_id, 0)) {
    // SetWindowSubclass does not work across processes, so its failure is reported as denied
    // access, and nothing is recorded for that window.
    return core::Error{error_code::access_denied, "only the windows this program made can be pinned"};
  }
  auto& shared = records();
  std::lock_guard guard(shared.lock);
  if (pinned) {
    shared.pinned.insert(hwnd);
  } else {
    shared.pinned.erase(hwnd);
  }
  return core::ok();
}

core::Result<void> set_region_words(WindowHandle window, const std::optional<RegionWords>& words) {
  const HWND hwnd = hwnd_of(window);
  if (!::IsWindow(hwnd)) return no_window();
  HRGN region = nullptr;
  if (words) {
    // Checked first, so that a damaged block never reaches the system as "no region".
    if (auto valid = decode_region_data(*words); !valid) return valid.error();
    // The size is given in bytes, four for each word. The null transform takes the coordinates as
    // they are.
    region = ::ExtCreateRegion(nullptr, static_cast<DWORD>(words->size() * 4),
                               reinterpret_cast<const RGNDATA*>(words->data()));
    if (region == nullptr) return last_error("cannot build the region");
  }
  if (!::SetWindowRgn(hwnd, region, TRUE)) {
    if (region != nullptr) ::DeleteObject(region);
    return last_error("cannot set the window region");
  }
  auto& shared = records();
  std::lock_guard guard(shared.lock);
  // The recorded shapes no longer describe the window, so they are dropped even when the new
  // region is set from words. region_of then reports the bounding box the system gives.
  shared.regions.erase(hwnd);
  return core::ok();
}

class Win32Windows final : public Windows {
 public:
  explicit Win32Windows(UiThread& ui) : m_ui(ui) {}

  std::vector<WindowHandle> top_level_windows() override {
    std::vector<WindowHandle> out;
    ::EnumWindows(
        [](HWND window, LPARAM data) -> BOOL {
          reinterpret_cast<std::vector<WindowHandle>*>(data)->push_back(handle_of(window));
          // Returning TRUE keeps the enumeration going; FALSE would stop it at this window.
          return TRUE;
        },
        reinterpret_cast<LPARAM>(&out));
    return out;
  }

  std::optional<WindowHandle> find_top_level(std::string_view class_name) override {
    // With a null parent and no starting window, the search covers the top-level windows and
    // returns the first match in z-order. The title is left null, so any title matches.
    return found(::FindWindowExW(nullptr, nullptr, wide(class_name).c_str(), nullptr));
  }

  std::optional<WindowHandle> find_child(WindowHandle parent, std::string_view class_name) override {
    // A null parent would make FindWindowEx search the top-level windows, so an empty handle is
    // answered here. Only direct children are searched.
    if (!parent) return std::nullopt;
    return found(::FindWindowExW(hwnd_of(parent), nullptr, wide(class_name).c_str(), nullptr));
  }

  std::vector<WindowHandle> child_windows(WindowHandle parent) override {
    std::vector<WindowHandle> out;
    // EnumChildWindows with a null parent lists top-level windows, hence the early return. Unlike
    // find_child, it goes down through all levels, so grandchildren are in the list too.
    if (!parent) return out;
    ::EnumChildWindows(
        hwnd_of(parent),
        [](HWND window, LPARAM data) -> BOOL {
          reinterpret_cast<std::vector<WindowHandle>*>(data)->push_back(handle_of(window));
          return TRUE;
        },
        reinterpret_cast<LPARAM>(&out));
    return out;
  }

  core::Result<WindowInfo> info(WindowHandle window) override {
    const HWND hwnd = hwnd_of(window);
    if (!window || !::IsWindow(hwnd)) return no_window();
    WindowInfo out;
    out.handle = window;
    out.style = static_cast<std::uint32_t>(::GetWindowLongPtrW(hwnd, GWL_STYLE));
    out.ex_style = static_cast<std::uint32_t>(::GetWindowLongPtrW(hwnd, GWL_EXSTYLE));
    // For a window that is not a child, GA_PARENT gives the desktop window, which would be
    // misleading as a parent, so the field is filled only for child windows.
    if ((out.style & WS_CHILD) != 0) out.parent = handle_of(::GetAncestor(hwnd, GA_PARENT));
    out.owner = handle_of(::GetWindow(hwnd, GW_OWNER));
    out.class_name = class_of(hwnd);
    out.title = title_of(hwnd);
    DWORD process = 0;
    ::GetWindowThreadProcessId(hwnd, &process);
    out.process_id = process;
    RECT rect{};
    ::GetWindowRect(hwnd, &rect);
    out.rect = {rect.left, rect.top, rect.right, rect.bottom};
    // This is the window's own visible bit. is_visible also requires the parents to be visible, so
    // the two can differ for a child of a hidden window.
    out.visible = (out.style & WS_VISIBLE) != 0;
    out.region = region_of(hwnd);
    return out;
  }

  bool is_visible(WindowHandle window) override { return window && ::IsWindowVisible(hwnd_of(window)); }

  std::optional<WindowHandle> window_from_point(Point point) override {
    // The result can be a child window, such as a control; root_of leads from it to the top-level
    // window.
    return found(::WindowFromPoint(POINT{point.x, point.y}));
  }

  WindowHandle root_of(WindowHandle window) override {
    // GA_ROOT follows parents only and not owners, so an owned dialog is its own root. If the
    // system gives no answer, the window passed in is returned.
    const HWND root = ::GetAncestor(hwnd_of(window), GA_ROOT);
    return root != nullptr ? handle_of(root) : window;
  }

  core::Result<WindowHandle> create_window(const NewWindow& new_window) override {
    // The creating thread owns a window and receives its messages, so creation always goes to the
    // window thread. The description is captured by value, so the task carries its own copy.
    return m_ui.run<WindowHandle>([new_window] { return create_own_window(new_window); });
  }

  core::Result<void> destroy_window(WindowHandle window) override {
    // Only the thread that created a window can destroy it, which is why the call is routed
    // through change.
    return change(window, [window] {
      if (!::DestroyWindow(hwnd_of(window))) return core::Result<void>(last_error("cannot destroy the window"));
      // Records are dropped only once the window is really gone; after a failed call its pin and
      // region still apply.
      forget(hwnd_of(window));
      return core::ok();
    });
  }

  core::Result<void> set_rect(WindowHandle window, Rect rect) override {
    return change(window, [window, rect] {
      return reposition(window, nullptr, rect.left, rect.top, rect.width(), rect.height(), SWP_NOZORDER,
                        "cannot move the window");
    });
  }

  core::Result<void> set_title(WindowHandle window, std::string_view title) override {
    // The title is converted while capturing, so the task holds its own string and not the
    // caller's view.
    return change(window, [window, title = wide(title)] {
      if (!::SetWindowTextW(hwnd_of(window), title.c_str())) {
        return core::Result<void>(last_error("cannot set the window title"));
      }
      return core::ok();
    });
  }

  core::Result<void> show(WindowHandle window, Visibility visibility) override {
    // Showing does not activate the window, so the focus stays where it is; restore uses
    // SW_RESTORE, which does activate.
    const int command = visibility == Visibility::shown ? SW_SHOWNOACTIVATE : SW_HIDE;
    return change(window, [window, command] { return show_window(window, command); });
  }

  core::Result<void> set_owner(WindowHandle window, WindowHandle owner) override {
    return change(window, [window, owner] {
      return set_long(window, GWLP_HWNDPARENT, static_cast<LONG_PTR>(owner.value), "cannot set the window's owner");
    });
  }

  core::Result<void> set_style(WindowHandle window, std::uint32_t style) override {
    return change(window, [window, style] {
      return set_long(window, GWL_STYLE, static_cast<LONG_PTR>(style), "cannot set the window style");
    });
  }

  core::Result<void> set_ex_style(WindowHandle window, std::uint32_t ex_style) override {
    return change(window, [window, ex_style] {
      // The top-most bit belongs to the z-order; the window keeps its own.
      const auto current = static_cast<std::uint32_t>(::GetWindowLongPtrW(hwnd_of(window), GWL_EXSTYLE));
      // The caller's value decides every bit except the top-most one, which is taken from the
      // window. Asking for a style without it on a top-most window keeps the bit, and asking for
      // it on an ordinary window does not set it; set_z_order is the way to change it.
      const std::uint32_t wanted = (ex_style & ~window_ex_style::topmost) | (current & window_ex_style::topmost);
      if (auto set = set_long(window, GWL_EXSTYLE, static_cast<LONG_PTR>(wanted), "cannot set the window style"); !set)
        return set;
      // Has to follow the style change, because the helper acts only when the layered bit is
      // already set.
      make_layered_drawn(hwnd_of(window));
      // The system caches frame data, so a new style shows fully only after SetWindowPos with
      // SWP_FRAMECHANGED. The other flags keep position, size and z-order as they are.
      return reposition(window, nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_FRAMECHANGED,
                        "cannot apply the window style");
    });
  }

  core::Result<void> set_region(WindowHandle window, std::optional<Region> region) override {
    return change(window, [window, region = std::move(region)] { return set_shaped_region(window, region); });
  }

  core::Result<void> set_z_order(WindowHandle window, ZPlace place) override {
    // The top of the window's own band is the default for any place not matched below. For a
    // pinned window pin_procedure replaces each of these values with HWND_TOPMOST.
    HWND after = HWND_TOP;
    if (place == ZPlace::bottom) after = HWND_BOTTOM;
    if (place == ZPlace::topmost) after = HWND_TOPMOST;
    if (place == ZPlace::not_topmost) after = HWND_NOTOPMOST;
    return change(window, [window, after] {
      return reposition(window, after, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE, "cannot change the z-order");
    });
  }

  core::Result<void> pin_topmost(WindowHandle window, bool pinned) override {
    // A subclass can only be installed by the window's own thread.
    return change(window, [window, pinned] { return pin(window, pinned); });
  }

  core::Result<void> set_property(WindowHandle window, std::string_view name, std::int64_t value) override {
    if (!::SetPropW(hwnd_of(window), wide(name).c_str(), reinterpret_cast<HANDLE>(static_cast<std::intptr_t>(value)))) {
      return last_error("cannot set the window property " + std::string(name));
    }
    return core::ok();
  }

  std::optional<std::int64_t> property(WindowHandle window, std::string_view name) override {
    const HANDLE value = ::GetPropW(hwnd_of(window), wide(name).c_str());
    // The number is stored in place of a handle, so a missing property and a stored 0 both read as
    // null and give no value.
    if (value == nullptr) return std::nullopt;
    return static_cast<std::int64_t>(reinterpret_cast<std::intptr_t>(value));
  }

  core::Result<Point> cursor_position() override {
    POINT point{};
    if (!::GetCursorPos(&point)) return last_error("cannot read the cursor position");
    return Point{point.x, point.y};
  }

  bool is_button_down(MouseButton button) override {
    // The button's enum value is the index into this table, so the order here must follow the
    // order of MouseButton.
    static constexpr int keys[] = {VK_LBUTTON, VK_RBUTTON, VK_MBUTTON, VK_XBUTTON1, VK_XBUTTON2};
    // The high bit says that the button is down now. The low bit is masked out because it concerns
    // earlier presses.
    return (::GetAsyncKeyState(keys[static_cast<std::size_t>(button)]) & 0x8000) != 0;
  }

  std::optional<WindowHandle> foreground() override { return found(::GetForegroundWindow()); }

  std::uint32_t window_thread(WindowHandle window) override {
    return ::GetWindowThreadProcessId(hwnd_of(window), nullptr);
  }

  core::Result<GuiThreadInfo> gui_thread_info(std::uint32_t thread) override {
    GUITHREADINFO info{};
    info.cbSize = sizeof info;
    if (!::GetGUIThreadInfo(thread, &info)) return last_error("cannot read the thread's input state");
    // A thread without a focused window gives an empty handle, not an error.
    return GuiThreadInfo{(info.flags & GUI_POPUPMENUMODE) != 0, found(info.hwndFocus).value_or(WindowHandle{})};
  }

  core::Result<void> set_foreground(WindowHandle window) override {
    return change(window, [window]() -> core::Result<void> {
      if (!::IsWindow(hwnd_of(window))) return no_window();
      // Windows limits which processes may take the foreground, so a refusal is an expected
      // outcome and gets its own access_denied error.
      if (!::SetForegroundWindow(hwnd_of(window))) {
        return core::Error{error_code::access_denied, "the system kept the foreground where it was"};
      }
      return core::ok();
    });
  }

  core::Result<bool> is_cloaked(WindowHandle window) override {
    if (!::IsWindow(hwnd_of(window))) return no_window();
    DWORD cloaked = 0;
    const HRESULT result = ::DwmGetWindowAttribute(hwnd_of(window), DWMWA_CLOAKED, &cloaked, sizeof cloaked);
    if (FAILED(result)) return com_error(result, "cannot ask whether the window is cloaked");
    // The attribute holds flags for who cloaked the window, and any of them counts. A cloaked
    // window is not on screen although its visible style bit can be set.
    return cloaked != 0;
  }

  std::optional<WindowHandle> last_active_popup(WindowHandle window) override {
    if (!::IsWindow(hwnd_of(window))) return std::nullopt;
    // If the window has no popup that was active more recently, the system returns the window
    // itself.
    return found(::GetLastActivePopup(hwnd_of(window)));
  }

  WindowHandle root_owner(WindowHandle window) override {
    // GA_ROOTOWNER follows owners as well as parents, so for an owned dialog this gives the window
    // that owns it, where root_of stops at the dialog.
    const HWND root = ::GetAncestor(hwnd_of(window), GA_ROOTOWNER);
    return root != nullptr ? handle_of(root) : window;
  }

  std::optional<WindowHandle> shell_window() override { return found(::GetShellWindow()); }

  core::Result<void> restore(WindowHandle window) override {
    return change(window, [window] { return show_window(window, SW_RESTORE); });
  }

  core::Result<void> bring_to_top(WindowHandle window) override {
    return change(window, [window]() -> core::Result<void> {
      if (!::BringWindowToTop(hwnd_of(window))) return last_error("cannot raise the window");
      return core::ok();
    });
  }

  std::uint32_t current_thread() override { return ::GetCurrentThreadId(); }

  core::Result<void> attach_input(std::uint32_t from, std::uint32_t to, bool attach) override {
    // Attached threads share input state such as the focus, so a caller that attaches should
    // detach the same pair when done.
    if (!::AttachThreadInput(from, to, attach ? TRUE : FALSE)) return last_error("cannot join the threads' input");
    return core::ok();
  }

  core::Result<void> send_command(WindowHandle window, std::uint32_t command,
                                  std::chrono::milliseconds timeout) override {
    if (!::IsWindow(hwnd_of(window))) return no_window();
    DWORD_PTR answer = 0;
    ::SetLastError(0);
    // The command sits in the low word with a zero high word and a zero lparam, the form a menu
    // choice has. The call waits for the window to handle it, up to the time-out; post_command
    // only queues it.
    if (!::SendMessageTimeoutW(hwnd_of(window), WM_COMMAND, command, 0, SMTO_NORMAL, static_cast<UINT>(timeout.count()),
                               &answer)) {
      const DWORD code = ::GetLastError();
      // The last error was cleared before sending, and a time-out may leave it at 0. That case is
      // reported as ERROR_TIMEOUT so that a failure never carries the code for success.
      return error_from(code == 0 ? ERROR_TIMEOUT : code, "the window did not handle the command in time");
    }
    return core::ok();
  }

  // --- taskbar guard ---
  core::Result<std::optional<RegionWords>> region_data(WindowHandle window) override {
    const HWND hwnd = hwnd_of(window);
    if (!::IsWindow(hwnd)) return no_window();
    HRGN region = ::CreateRectRgn(0, 0, 0, 0);
    std::optional<RegionWords> words;
    // ERROR covers a window without a region, and the result is then a success holding no words.
    // Passing that to set_region_data clears the region, so a saved state can be put back as it
    // was.
    if (::GetWindowRgn(hwnd, region) != ERROR) {
      const DWORD size = ::GetRegionData(region, 0, nullptr);
      // A block above 1 MiB is no taskbar's; such a region is read as none.
      if (size >= 1 && size <= 1024 * 1024) {
        // Rounds the byte size up to whole words. One rectangle takes a 32-byte header and 16
        // bytes, so 48 bytes become 12 words, while 50 bytes would need 13.
        RegionWords buffer((size + 3) / 4, 0);
        // The words are handed out only if the second call wrote exactly the size the first one
        // announced.
        if (::GetRegionData(region, size, reinterpret_cast<RGNDATA*>(buffer.data())) == size) words = std::move(buffer);
      }
    }
    ::DeleteObject(region);
    return words;
  }

  core::Result<void> set_region_data(WindowHandle window, const std::optional<RegionWords>& words) override {
    return change(window, [window, words] { return set_region_words(window, words); });
  }

  std::uint32_t appbar_state() override {
    APPBARDATA data{};
    data.cbSize = sizeof(data);
    return static_cast<std::uint32_t>(::SHAppBarMessage(ABM_GETSTATE, &data));
  }

  core::Result<void> set_appbar_state(std::uint32_t state) override {
    APPBARDATA data{};
    data.cbSize = sizeof(data);
    data.lParam = static_cast<LPARAM>(state);
    ::SHAppBarMessage(ABM_SETSTATE, &data);
    return core::ok();
  }

  core::Result<void> set_cursor_position(Point point) override {
    if (!::SetCursorPos(point.x, point.y)) return last_error("cannot move the cursor");
    return core::ok();
  }

  core::Result<void> post_command(WindowHandle window, std::uint32_t command) override {
    if (!::IsWindow(hwnd_of(window))) return no_window();
    if (!::PostMessageW(hwnd_of(window), WM_COMMAND, command, 0)) return last_error("cannot post the command");
    return core::ok();
  }

 private:
  // Changes to a window of the window thread are made there; other windows are changed from the calling thread.
  template <typename Task>
  core::Result<void> change(WindowHandle window, Task task) {
    // The task runs directly for windows the window thread does not own, so its system calls are
    // made on the caller's thread. Tasks capture their arguments by value and can be moved to the
    // other thread.
    if (!m_ui.owns(window.value)) return task();
    return m_ui.run<void>(std::move(task));
  }

  // Borrowed, not owned: the UiThread must outlive this object.
  UiThread& m_ui;
};

}  // namespace

std::unique_ptr<Windows> make_win32_windows(UiThread& ui) { return std::make_unique<Win32Windows>(ui); }

}  // namespace orivane::platform::win32
