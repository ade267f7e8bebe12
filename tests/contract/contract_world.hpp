#pragma once
// The platform under test for the contract tests, whichever implementation this build has: a fresh simulated
// world on Linux, the real system (under Wine in CI) on Windows. Each test gets an empty scratch folder.

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/platform.hpp"

namespace orivane::contract {

// Behaviours an implementation may be unable to show in its test environment.
enum class Capability {
  recycle_bin,
  known_folder_redirect,
  shortcut_files,
  case_only_rename,
  explorer_desktop,  // Explorer's desktop windows (Progman, SHELLDLL_DefView) and its icon toggle
  own_windows,       // creating top-level windows (needs a display)
  menu_tracking,     // a tracked menu, which waits for a user's click
  injected_keys,     // injected keys reaching low-level hooks and hot keys (needs a display)
  norepeat_hotkeys,  // a held hot key's repeated key-down is no second press
  apps_folder,       // the Applications folder of installed programs
  cloak_query,       // asking the window manager whether a window is cloaked
  item_icons,        // the shell drawing an item's icon at a given size
  taskbar_window,    // the notification area reached through the top window of the taskbar's class
  session_notices,   // the session's unlock and the machine's resume heard by the hook thread's window
  dialog_windows,    // a file dialog shown as a window of the system's, which the test can close
  sharing_modes,     // a file opened without sharing refuses every other open of it, a plain one's too
};

class ContractWorld {
 public:
  ContractWorld();
  ~ContractWorld();
  ContractWorld(const ContractWorld&) = delete;
  ContractWorld& operator=(const ContractWorld&) = delete;

  platform::Platform& platform();
  // An empty folder for this test, as a Windows path text; removed afterwards.
  const std::string& scratch() const;
  std::string in_scratch(std::string_view name) const;
  // The contract helper as a program of this world, with known version texts. Listed translation: English
  // (0x0409) in UTF-16 (1200): CompanyName "Orivane Contract Works", ProductName "Contract Helper",
  // FileDescription "Stands in for other programs". Unlisted: Chinese (0x0804, 1200), only ProductName
  // "Contract Helper (zh)".
  std::string versioned_program() const;
  // Asks this process to end as the system does (the session's end on Windows, SIGTERM on Linux); true when
  // the request was agreed to. Only with a watch of the end request in place: without one it ends the test.
  static bool request_end();
  // The window that hears the end request while a watch is in place; none where the request is not a message.
  static std::optional<platform::WindowHandle> end_request_window();

  // Holds the file open as another program does that lets it be read but not deleted or moved, while the value lives.
  std::shared_ptr<void> hold_open(std::string_view path);

  // Opens the session-wide mutex of that name without taking it, as a program that only looks at it does; it
  // stays open while the value lives.
  static std::shared_ptr<void> open_mutex_untaken(std::string_view name);

  // Makes the file refuse every open for writing, an administrator's too, as a file restored read-only does (the
  // read-only attribute on Windows; immutable on Linux); undone when the value ends. None where this environment
  // cannot.
  std::shared_ptr<void> refuse_writing(std::string_view path) const;
  // Opens the file as another program that looks at it for a moment does (a scanner, a backup or sync agent):
  // reading, sharing reading and writing; closed when the value ends.
  std::shared_ptr<void> open_as_a_scanner(std::string_view path) const;

  // Sets this process's environment variable as a program's own start-up would (none removes it), so that both
  // the system's and the C library's views of it change.
  static void set_environment_variable(std::string_view name, const std::optional<std::string>& value);

  // Whether the system draws the window once it is shown: a layered window only once its layered attributes are
  // set. The simulated world draws every shown window.
  static bool drawn_when_shown(platform::WindowHandle window);

  // Why this environment cannot show a capability, or none when it can.
  static std::optional<std::string> missing(Capability capability);

 private:
  struct State;
  std::unique_ptr<State> m_state;
};

}  // namespace orivane::contract

// Skips the test, printing why, when the environment cannot show the capability.
#define CONTRACT_REQUIRE(capability)                                                              \
  do {                                                                                            \
    if (auto why = ::orivane::contract::ContractWorld::missing(capability)) GTEST_SKIP() << *why; \
  } while (false)
