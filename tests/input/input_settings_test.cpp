/*
 * Applies settings and reads back the shared flags that the keyboard hook uses: the pie hot key's
 * word and whether the switcher is on.
 */
#include <gtest/gtest.h>

#include "hotkey/hotkey.hpp"
#include "input/input_app.hpp"
#include "input/input_flags.hpp"

namespace orivane::input {
namespace {

TEST(InputSettings, ThePieWordFollowsTheSettingAndAnUnparsedTextGivesNone) {
  struct SettingCase {
    bool pie_menu;
    std::string text;
    std::uint64_t word;
  };
  // Alt+Q gives 0x1251, with the key code in the low byte. The flags outlive each case, so a zero
  // after it also shows that the old word was cleared.
  const SettingCase setting_cases[] = {
      {true, "Alt+Q", 0x1000 | 0x200 | 'Q'},
      {true, "Ctrl+`", 0x1000 | 0x100 | 0xC0},
      {false, "Alt+Q", 0},
      {true, "Alt+F4", 0},
      {true, "nonsense", 0},
  };
  for (const auto& c : setting_cases) {
    config::Settings chosen;
    chosen.pie_menu = c.pie_menu;
    chosen.pie_hotkey = c.text;
    chosen.switcher = !c.pie_menu;
    apply_input_settings(chosen);
    EXPECT_EQ(shared_input_flags().pie_hotkey_word.load(), c.word) << c.text;
    EXPECT_EQ(shared_input_flags().switcher_enabled.load(), !c.pie_menu) << c.text;
  }
}

}  // namespace
}  // namespace orivane::input
