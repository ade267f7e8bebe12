/*
 * Checks how a command line is turned into one mode, and how a parent process id is read from
 * text. The argument after the executable name chooses the mode and must match exactly; an unknown
 * switch starts the desktop application. Unusable arguments are answered differently per switch:
 * the taskbar guard and the hook relay give error values, while the desktop guard and the shell
 * menu host fall back to the desktop.
 */
#include "program/modes.hpp"

#include <gtest/gtest.h>

#include <vector>

namespace orivane::program {
namespace {

struct ModeCase {
  std::vector<std::string> arguments;  // after the executable
  Mode expected;
};

TEST(SelectMode, ArgumentTable) {
  const TaskbarGuardArgumentError invalid_parent{"invalid parent"};
  const DesktopApplicationMode desktop;
  // Arguments beyond the needed ones are ignored, and "007" reads as decimal 7.
  const std::vector<ModeCase> cases = {
      {{}, desktop},
      {{"--autostart"}, desktop},
      {{"--help"}, UsageMode{}},
      {{"--version", "extra"}, VersionMode{}},
      {{"--HELP"}, desktop},
      {{"-h"}, desktop},
      {{"--autostart", "--help"}, desktop},      // only the first argument chooses
      {{"--TASKBAR-GUARD", "1", "r"}, desktop},  // other letter case is no switch
      {{"taskbar-guard", "1", "r"}, desktop},
      {{"--taskbar-guard"}, invalid_parent},
      {{"--taskbar-guard", "x", "r"}, invalid_parent},
      {{"--taskbar-guard", "-5", "r"}, invalid_parent},
      {{"--taskbar-guard", "+", "r"}, invalid_parent},
      {{"--taskbar-guard", "4294967296", "r"}, invalid_parent},
      {{"--taskbar-guard", "", "r"}, invalid_parent},
      {{"--taskbar-guard", "12"}, TaskbarGuardArgumentError{"missing recovery path"}},
      {{"--taskbar-guard", "+12", "C:\\data\\taskbar-recovery.json", "extra"},
       TaskbarGuardMode{12, "C:\\data\\taskbar-recovery.json"}},
      {{"--taskbar-guard", "4294967295", ""}, TaskbarGuardMode{4294967295U, ""}},
      {{"--hook-relay"}, HookRelayArgumentError{}},
      {{"--hook-relay", "1 "}, HookRelayArgumentError{}},
      {{"--hook-relay", "007", "extra"}, HookRelayMode{7}},
      {{"--desktop-guard", "12"}, desktop},
      {{"--desktop-guard", "twelve", "C:\\data"}, desktop},
      {{"--desktop-guard", "12", "C:\\data"}, DesktopGuardMode{12, "C:\\data"}},
      {{"--shell-menu-host"}, desktop},
      {{"--shell-menu-host", "12", "C:\\data\\menu-icons"}, ShellMenuHostMode{12, "C:\\data\\menu-icons"}},
  };
  for (const auto& [arguments, expected] : cases) {
    // The executable comes first, as in a real argument vector, so the table's first argument
    // lands at index 1.
    std::vector<std::string> command_line{"orivane.exe"};
    command_line.insert(command_line.end(), arguments.begin(), arguments.end());
    EXPECT_EQ(select_mode(command_line), expected) << ::testing::PrintToString(arguments);
  }
}

TEST(ParseParentId, DigitsWithOneOptionalPlusWithinThirtyTwoBits) {
  EXPECT_EQ(parse_parent_id("0"), 0U);
  EXPECT_EQ(parse_parent_id("+4294967295"), 4294967295U);
  // The last two are a number too large even for 64 bits and an Arabic-Indic one, which is no
  // ASCII digit. A minus is refused even before 0.
  for (const char* invalid : {"", "+", "++1", "-0", "+-1", " 1", "1x", "0x10", "99999999999999999999", "١"}) {
    EXPECT_EQ(parse_parent_id(invalid), std::nullopt) << invalid;
  }
}

}  // namespace
}  // namespace orivane::program
