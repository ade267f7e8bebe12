/*
 * Checks the hotkey grammar, the packed hook word and the normalising of executable names. Two
 * tests walk rows of one JSON table, which is parsed once and then shared; the others compare
 * against values written out here. A row holds the input first and the expected text second, and a
 * null in a hotkey row marks input that must be refused.
 */
#include "hotkey/hotkey.hpp"

#include <gtest/gtest.h>

#include <boost/json.hpp>
#include <fstream>
#include <sstream>

#include "hotkey/virtual_keys.hpp"

namespace orivane::hotkey {
namespace {

namespace json = boost::json;

// The table is shared with the page tests, which check the same grammar on the page side.
const json::object& shared_cases() {
  // The lambda runs once, on first use, and the table then lives until the program ends, so
  // references into it stay valid. A table that cannot be opened leaves empty text, which
  // json::parse rejects by throwing.
  static const json::object cases = [] {
    std::ifstream file(HOTKEY_CASES);
    std::stringstream content;
    content << file.rdbuf();
    return json::parse(content.str()).as_object();
  }();
  return cases;
}

TEST(HotKeyGrammar, CanonicalFormOfEveryTableRow) {
  const json::array& rows = shared_cases().at("hotkeys").as_array();
  // Without this an empty table would pass, since the loop would check nothing.
  ASSERT_GT(rows.size(), 0u);
  for (const json::value& row : rows) {
    const std::string input(row.at(0).as_string());
    const json::value& expected = row.at(1);
    const std::optional<std::string> canonical = canonical_hotkey(input);
    if (expected.is_null()) {
      EXPECT_FALSE(canonical) << '"' << input << "\" gave " << canonical.value_or("");
      EXPECT_FALSE(parse_hotkey(input)) << input;
    } else {
      EXPECT_EQ(canonical, std::string(expected.as_string())) << input;
      // The canonical text is a fixed point: storing it again changes nothing.
      EXPECT_EQ(canonical_hotkey(canonical.value_or("")), canonical) << input;
    }
  }
}

TEST(HotKeyGrammar, ParsesKeyCodesAndModifiers) {
  EXPECT_EQ(parse_hotkey("ctrl+ALT+ a"), (HotKey{.vk = 0x41, .ctrl = true, .alt = true}));
  EXPECT_EQ(parse_hotkey("win+shift+z"), (HotKey{.vk = 0x5A, .shift = true, .win = true}));
  EXPECT_EQ(parse_hotkey("Alt+9"), (HotKey{.vk = 0x39, .alt = true}));
  EXPECT_EQ(parse_hotkey("F1"), (HotKey{.vk = 0x70}));
  EXPECT_EQ(parse_hotkey("Shift+F24"), (HotKey{.vk = 0x87, .shift = true}));
  EXPECT_EQ(parse_hotkey("Ctrl+Space"), (HotKey{.vk = 0x20, .ctrl = true}));
  EXPECT_EQ(parse_hotkey("Meta+`"), (HotKey{.vk = 0xC0, .win = true}));
}

TEST(HotKeyGrammar, PacksTheHookWord) {
  // The key code sits in the low byte and the modifiers in the four bits from 0x100 to 0x800, so
  // Alt+Q packs to 0x1251.
  EXPECT_EQ(hotkey_word(*parse_hotkey("Alt+Q")), 0x1000u | 0x200u | 0x51u);
  EXPECT_EQ(hotkey_word(*parse_hotkey("Ctrl+`")) & word_key_mask, 0xC0u);
  EXPECT_EQ(hotkey_word(*parse_hotkey("Ctrl+Alt+Shift+Win+F13")), 0x1000u | 0xF00u | 0x7Cu);
  EXPECT_EQ(hotkey_word(*parse_hotkey("F5")), 0x1000u | 0x74u);  // set even without modifiers
}

TEST(ExeName, NormalisesEveryTableRow) {
  const json::array& rows = shared_cases().at("exeNames").as_array();
  ASSERT_GT(rows.size(), 0u);
  for (const json::value& row : rows) {
    const std::string input(row.at(0).as_string());
    EXPECT_EQ(normalize_exe_name(input), std::string(row.at(1).as_string())) << input;
  }
}

TEST(ExeName, StripsEveryQuoteAtBothEnds) {
  // Not in the shared table: the page's own input field removes only one quote at each end.
  EXPECT_EQ(normalize_exe_name(" \"\"Notepad\"\" "), "notepad.exe");
  EXPECT_EQ(normalize_exe_name("\"\"\""), "");
  // Spaces inside the quotes and after the last backslash must go too: cutting the folder leaves "
  // Tool", which ends as tool.exe.
  EXPECT_EQ(normalize_exe_name("\" C:\\x\\ Tool \""), "tool.exe");
}

}  // namespace
}  // namespace orivane::hotkey
