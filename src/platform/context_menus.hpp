#pragma once
// Context menus: Explorer's menu of one file or folder, as the shell's handlers fill it, kept close to the
// system's own menu model (menus are handles, entries are read by position) so that listing the menu and
// merging the program's entries into it are plain code above the seam. Also the few window-system calls a
// process showing such menus needs: the owner window, the foreground, the clipboard and its message queue.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "core/result.hpp"
#include "platform/shell.hpp"
#include "platform/types.hpp"

namespace orivane::platform {

// A menu of this process; 0 is none.
struct MenuHandle {
  std::uint64_t value = 0;
  explicit operator bool() const { return value != 0; }
  bool operator==(const MenuHandle&) const = default;
};

// State bits of an entry (the values Windows uses).
namespace menu_state {
constexpr std::uint32_t disabled = 0x3;  // both bits: greyed and not selectable
constexpr std::uint32_t checked = 0x8;
}  // namespace menu_state

// One entry as the menu holds it.
struct MenuEntry {
  bool separator = false;
  std::string text;  // with its "&" access marks and, after a tab, the hint
  std::uint32_t id = 0;
  std::uint32_t state = 0;  // menu_state bits
  MenuHandle submenu;       // none for a command
  std::optional<Bitmap> bitmap;
};

// An entry to add to a menu.
struct NewMenuEntry {
  std::string text;
  std::uint32_t id = 0;
  bool disabled = false;
  bool separator = false;
  MenuHandle submenu;  // the added entry opens it; the menu then owns it
};

// The first and last command ids the shell's handlers receive; ids above are the caller's own.
constexpr std::uint32_t first_shell_command = 1;
constexpr std::uint32_t last_shell_command = 0x6FFF;

// One item's context menu: the shell's handler object and the menu it filled. Destroying it destroys the
// menu (with every submenu it holds) and releases the handlers.
class ShellMenu {
 public:
  virtual ~ShellMenu() = default;
  virtual MenuHandle menu() = 0;
  // Lets the handlers fill a submenu before it is read (the message a menu gets as it opens).
  virtual void fill_submenu(MenuHandle submenu, int position) = 0;
  // The canonical verb of a shell command id as the handler gives it (any case); empty when it gives none.
  virtual core::Result<std::string> verb(std::uint32_t id) = 0;
  // Runs a shell command anchored at a screen point, telling the handler whether Shift is held.
  virtual core::Result<void> invoke(std::uint32_t id, Point at, bool shift) = 0;
  // Shows the menu at a screen point until the user chooses or dismisses it; the chosen id, 0 for none.
  virtual std::uint32_t track(Point at) = 0;
};

struct ShellMenuBuild {
  enum class Failure { none, path, menu };
  std::unique_ptr<ShellMenu> menu;  // set exactly when failure is none
  Failure failure = Failure::none;  // `path`: the shell cannot parse the path; `menu`: a later step failed
  core::Error error;
};

class ContextMenus {
 public:
  virtual ~ContextMenus() = default;
  // The item's menu with the entries of every handler; `extended` asks for the verbs shown with Shift held.
  virtual ShellMenuBuild build(std::string_view path, bool extended) = 0;

  virtual int count(MenuHandle menu) = 0;
  virtual core::Result<MenuEntry> entry(MenuHandle menu, int position) = 0;
  virtual core::Result<MenuHandle> create_popup() = 0;
  virtual core::Result<void> append(MenuHandle menu, const NewMenuEntry& entry) = 0;
  virtual core::Result<void> insert(MenuHandle menu, int position, const NewMenuEntry& entry) = 0;
  // Takes the entry out; a submenu it opened is not destroyed.
  virtual core::Result<void> remove(MenuHandle menu, int position) = 0;
  virtual void destroy(MenuHandle menu) = 0;

  // The hidden window that owns the menus and the commands they run.
  virtual WindowHandle owner_window() = 0;
  virtual std::optional<WindowHandle> foreground() = 0;
  virtual void set_foreground(WindowHandle window) = 0;
  // Lets another process take the foreground (the child that shows a menu for this one).
  virtual void allow_foreground(std::uint32_t process_id) = 0;
  virtual bool shift_down() = 0;
  // Keeps what a command put on the clipboard once this process ends.
  virtual void flush_clipboard() = 0;
  // Dispatches the messages waiting for this thread's windows.
  virtual void pump_messages() = 0;
  // True while a top-level window of this process is visible (a dialog an invoked command opened).
  virtual bool own_window_visible() = 0;
};

}  // namespace orivane::platform
