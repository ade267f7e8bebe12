#pragma once
// The platform under test for the contract tests, whichever implementation this build has: a fresh simulated
// world on Linux, the real system (under Wine in CI) on Windows. Each test gets an empty scratch folder.

#include <memory>
#include <optional>
#include <string>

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
