#include "core/text.hpp"

#include <gtest/gtest.h>

#include "core/winpath.hpp"

namespace orivane::core {
namespace {

TEST(Text, LowerCasesFullUnicodeAndTrimsWhiteSpace) {
  EXPECT_EQ(to_lower("Readme.TXT"), "readme.txt");
  EXPECT_EQ(to_lower("ÄÖÜ Straße"), "äöü straße");
  EXPECT_EQ(to_lower("İ"), "i\xcc\x87");  // full mapping, not the simple one
  EXPECT_EQ(to_lower("A\xff"), "a\xef\xbf\xbd");
  EXPECT_EQ(trim("\u3000 \t name \u00a0\n"), "name");
  EXPECT_EQ(trim("   "), "");
}

TEST(Text, SplitsAtRunsOfWhiteSpace) {
  using Pieces = std::vector<std::string_view>;
  EXPECT_EQ(split_white_space("  vis\u3000\u00a0 stu\tcode "), (Pieces{"vis", "stu", "code"}));
  EXPECT_EQ(split_white_space(" \t "), Pieces{});
  EXPECT_EQ(split_white_space("a\xff b"), (Pieces{"a\xff", "b"}));  // invalid bytes are content
}

TEST(Text, ConvertsUtf16BothWays) {
  EXPECT_EQ(utf8_to_utf16("a😀"), u"a😀");
  EXPECT_EQ(utf16_to_utf8(u"a😀"), "a😀");
  EXPECT_FALSE(utf8_to_utf16_strict("\xc3"));
  const char16_t lone[] = {u'a', 0xD800, 0};
  EXPECT_FALSE(utf16_to_utf8_strict(lone));
  EXPECT_EQ(utf16_to_utf8(lone), "a\xef\xbf\xbd");
  EXPECT_FALSE(is_valid_utf8("\xed\xa0\x80"));  // an encoded surrogate
}

TEST(WinPath, SplitsAndJoins) {
  using namespace winpath;
  EXPECT_EQ(join("C:\\Users\\", "a.txt"), "C:\\Users\\a.txt");
  EXPECT_EQ(join("C:", "a"), "C:\\a");
  EXPECT_EQ(parent("C:\\a\\b"), "C:\\a");
  EXPECT_EQ(parent("C:\\a"), "C:\\");
  EXPECT_EQ(parent("C:\\"), "");
  EXPECT_EQ(file_name("C:/x/Notes.TXT"), "Notes.TXT");
  EXPECT_EQ(extension("C:\\x\\Notes.TXT"), "txt");
  EXPECT_EQ(extension("C:\\x\\.hidden"), "");
  EXPECT_EQ(extension("C:\\x.d\\noext"), "");
  EXPECT_EQ(drive_root("d:\\games"), "D:\\");
  EXPECT_EQ(trim_trailing_separators("C:\\"), "C:\\");
  EXPECT_EQ(trim_trailing_separators("C:\\a\\\\"), "C:\\a");
  EXPECT_TRUE(is_within("c:/Users/Me/Desktop/x", "C:\\users\\me\\desktop"));
  EXPECT_FALSE(is_within("C:\\Users\\Me\\Desktop2", "C:\\Users\\Me\\Desktop"));
  EXPECT_TRUE(is_within("D:\\x", "D:\\"));
}

}  // namespace
}  // namespace orivane::core
