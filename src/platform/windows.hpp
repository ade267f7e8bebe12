#pragma once
// Windows: the table of windows of every process (the program's own, Explorer's desktop and taskbars, other
// applications), their geometry, styles, owner, z-order, input regions and properties, the foreground window,
// and commands sent to other programs' windows.

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/result.hpp"
#include "core/stop.hpp"
#include "platform/types.hpp"

namespace orivane::platform {

// Style bits (the values Windows uses).
namespace window_style {
constexpr std::uint32_t popup = 0x80000000;
constexpr std::uint32_t child = 0x40000000;
constexpr std::uint32_t minimize = 0x20000000;
constexpr std::uint32_t visible = 0x10000000;
constexpr std::uint32_t disabled = 0x08000000;
constexpr std::uint32_t maximize = 0x01000000;
constexpr std::uint32_t caption = 0x00C00000;  // the title bar: border and dialog frame together
}  // namespace window_style

namespace window_ex_style {
constexpr std::uint32_t topmost = 0x00000008;
constexpr std::uint32_t transparent = 0x00000020;
constexpr std::uint32_t tool_window = 0x00000080;
constexpr std::uint32_t app_window = 0x00040000;
constexpr std::uint32_t layered = 0x00080000;
// Drawn only by what is composed into it (a web view): where that is transparent, what lies below shows.
constexpr std::uint32_t no_redirection_bitmap = 0x00200000;
constexpr std::uint32_t no_activate = 0x08000000;
}  // namespace window_ex_style

namespace appbar_state {
constexpr std::uint32_t auto_hide = 1;
constexpr std::uint32_t always_on_top = 2;
}  // namespace appbar_state

// The desktop view's command that toggles the desktop icons.
constexpr std::uint32_t desktop_icons_toggle_command = 0x7402;

// One shape of an input region, in pixels relative to the window's top-left corner. The rectangle's right and
// bottom are exclusive; an ellipse is inscribed in it; a rounded rectangle has corner ellipses of the given size.
// A shape adds its pixels to the region built so far or cuts them out of it.
struct RegionShape {
  enum class Kind { rectangle, ellipse, rounded };
  enum class Op { add, subtract };
  Kind kind = Kind::rectangle;
  Rect rect;
  std::int32_t corner_width = 0;
  std::int32_t corner_height = 0;
  Op op = Op::add;

  bool contains(Point p) const;
  bool operator==(const RegionShape&) const = default;
};

// A region is its shapes applied in order, starting from nothing; no region at all means the whole window.
using Region = std::vector<RegionShape>;

// A region as the system stores it: the bytes of an RGNDATA block (a header of 8 words, then one rectangle
// of 4 words per part) as little-endian 32-bit words. region_data.hpp reads and writes it.
using RegionWords = std::vector<std::uint32_t>;
// Whether the point (relative to the window) is in the region: the last shape that covers it decides.
bool region_contains(const Region& region, Point p);

struct WindowInfo {
  WindowHandle handle;
  WindowHandle parent;  // none for a top-level window
  WindowHandle owner;
  std::string class_name;
  std::string title;
  std::uint32_t process_id = 0;
  Rect rect;             // screen pixels
  bool visible = false;  // its own visibility flag
  std::uint32_t style = 0;
  std::uint32_t ex_style = 0;
  std::optional<Region> region;
};

struct NewWindow {
  std::string class_name;
  std::string title;
  Rect rect;
  std::uint32_t style = window_style::popup;
  std::uint32_t ex_style = 0;
  bool visible = false;
};

// What the system knows of a GUI thread: whether a menu is being tracked and which window has the focus.
struct GuiThreadInfo {
  bool menu_mode = false;
  WindowHandle focus;
};

enum class ZPlace { top, bottom, topmost, not_topmost };
enum class MouseButton { left, right, middle, x1, x2 };
enum class Visibility { shown, hidden };

// Wakes a thread that follows the windows when they may have changed.
class WindowChanges {
 public:
  virtual ~WindowChanges() = default;
  // Returns true when the windows may have changed since the watch began or the last return, false as soon as
  // `stop` is requested.
  virtual bool wait(core::StopToken stop) = 0;
};

class Windows {
 public:
  virtual ~Windows() = default;

  // While the returned hold lives, this thread's questions about windows and their processes (one listing of
  // many windows) may be answered from the one state the system was in when it was taken. Release it on the same
  // thread. A system that answers live has nothing to hold.
  virtual std::shared_ptr<const void> hold_one_state() { return nullptr; }
  // While the returned batch lives, this thread's changes to windows may be gathered and reach the system
  // together when it ends (the thread's own questions see them at once): one step made of several changes, such
  // as placing and showing a pop-up. Nothing done inside it may wait for another thread that changes windows.
  // Release it on the same thread. A system that changes windows at once has nothing to gather.
  virtual std::shared_ptr<const void> batch_changes() { return nullptr; }
  // A watch of changes to the window table, made before its watcher reads the windows the first time so that no
  // change falls between. A system without change notices says "may have changed" once a second.
  virtual std::unique_ptr<WindowChanges> watch_changes();

  // Top-level windows in z-order, the top one first (the top-most band comes first).
  virtual std::vector<WindowHandle> top_level_windows() = 0;
  virtual std::optional<WindowHandle> find_top_level(std::string_view class_name) = 0;
  // The first direct child of that class.
  virtual std::optional<WindowHandle> find_child(WindowHandle parent, std::string_view class_name) = 0;
  // Every descendant of the window, each child before its own children.
  virtual std::vector<WindowHandle> child_windows(WindowHandle parent) = 0;
  virtual core::Result<WindowInfo> info(WindowHandle window) = 0;
  // Visible when it and every parent are.
  virtual bool is_visible(WindowHandle window) = 0;
  // The deepest visible window under a screen point that takes input there.
  virtual std::optional<WindowHandle> window_from_point(Point point) = 0;
  // The top-level ancestor (the window itself when it is top-level).
  virtual WindowHandle root_of(WindowHandle window) = 0;

  virtual core::Result<WindowHandle> create_window(const NewWindow& request) = 0;
  virtual core::Result<void> destroy_window(WindowHandle window) = 0;
  virtual core::Result<void> set_rect(WindowHandle window, Rect rect) = 0;
  virtual core::Result<void> set_title(WindowHandle window, std::string_view title) = 0;
  virtual core::Result<void> show(WindowHandle window, Visibility visibility) = 0;
  virtual core::Result<void> set_owner(WindowHandle window, WindowHandle owner) = 0;
  virtual core::Result<void> set_style(WindowHandle window, std::uint32_t style) = 0;
  virtual core::Result<void> set_ex_style(WindowHandle window, std::uint32_t ex_style) = 0;
  // Without a region the whole window takes input; an empty region lets every click through.
  virtual core::Result<void> set_region(WindowHandle window, std::optional<Region> region) = 0;
  virtual core::Result<void> set_z_order(WindowHandle window, ZPlace place) = 0;
  // While pinned, a window stays in the top-most band: a move of it out of the band, by this program or another,
  // keeps it top-most (other z-order changes pass). Unpinning changes nothing by itself. Only our own windows.
  virtual core::Result<void> pin_topmost(WindowHandle window, bool pinned) = 0;
  virtual core::Result<void> set_property(WindowHandle window, std::string_view name, std::int64_t value) = 0;
  virtual std::optional<std::int64_t> property(WindowHandle window, std::string_view name) = 0;

  // The pointer: where the cursor is in screen pixels, and whether a button is held now.
  virtual core::Result<Point> cursor_position() = 0;
  virtual bool is_button_down(MouseButton button) = 0;

  virtual std::optional<WindowHandle> foreground() = 0;
  // The thread that created the window; 0 when there is no such window.
  virtual std::uint32_t window_thread(WindowHandle window) = 0;
  virtual core::Result<GuiThreadInfo> gui_thread_info(std::uint32_t thread) = 0;
  // Fails (error_code::access_denied) when the system keeps the foreground where it is.
  virtual core::Result<void> set_foreground(WindowHandle window) = 0;

  // Whether the system keeps the window off the screen although it is shown (on another virtual desktop, a
  // suspended store app); the query itself can fail.
  virtual core::Result<bool> is_cloaked(WindowHandle window) = 0;
  // The window's owned pop-up that was active last, or the window itself; none when there is no such window.
  virtual std::optional<WindowHandle> last_active_popup(WindowHandle window) = 0;
  // The end of the window's chain of parents and then owners (the window itself when it has neither).
  virtual WindowHandle root_owner(WindowHandle window) = 0;
  // The window of the shell's desktop; none while no shell runs.
  virtual std::optional<WindowHandle> shell_window() = 0;
  // Shows a minimised or maximised window at its normal place again.
  virtual core::Result<void> restore(WindowHandle window) = 0;
  // Raises the window to the top of its band.
  virtual core::Result<void> bring_to_top(WindowHandle window) = 0;
  // The calling thread, numbered as window_thread numbers threads.
  virtual std::uint32_t current_thread() = 0;
  // Joins the input state of thread `from` to that of `to` (attach), or parts them again; a thread joined to the
  // foreground window's thread may take the foreground.
  virtual core::Result<void> attach_input(std::uint32_t from, std::uint32_t to, bool attach) = 0;

  // Sends a command message and waits at most `timeout` for the window to handle it; a window that does not
  // answer in time fails with error_code::timeout.
  virtual core::Result<void> send_command(WindowHandle window, std::uint32_t command,
                                          std::chrono::milliseconds timeout) = 0;

  // --- taskbar guard ---
  // A window's region as the words of its RGNDATA block (see region_data.hpp); none when it has no region.
  virtual core::Result<std::optional<RegionWords>> region_data(WindowHandle window) = 0;
  // Sets the region from RGNDATA words, or removes it; words that are not a valid block fail with
  // invalid_parameter and leave the window as it was.
  virtual core::Result<void> set_region_data(WindowHandle window, const std::optional<RegionWords>& words) = 0;
  // The taskbar's app-bar state bits (appbar_state::auto_hide, appbar_state::always_on_top).
  virtual std::uint32_t appbar_state() = 0;
  virtual core::Result<void> set_appbar_state(std::uint32_t state) = 0;
  virtual core::Result<void> set_cursor_position(Point point) = 0;
  // Queues a command message for the window and returns without waiting for it to be handled.
  virtual core::Result<void> post_command(WindowHandle window, std::uint32_t command) = 0;
};

}  // namespace orivane::platform
