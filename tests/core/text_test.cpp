#include "core/text.hpp"

#include <gtest/gtest.h>

#include "core/unicode_backend.hpp"
#include "core/winpath.hpp"
#include "support/path_normalization_cases.hpp"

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

// ASCII is answered without the Unicode tables: the two must agree on every ASCII character.
TEST(Text, TrimsExactlyTheAsciiCharactersTheUnicodeTablesCallWhiteSpace) {
  for (char32_t c = 0; c < 0x80; ++c) {
    const std::string text = std::string(1, static_cast<char>(c)) + "x" + std::string(1, static_cast<char>(c));
    EXPECT_EQ(trim(text) == "x", unicode::is_white_space(c)) << "character " << static_cast<int>(c);
    EXPECT_EQ(split_white_space(text).front() == "x", unicode::is_white_space(c))
        << "character " << static_cast<int>(c);
  }
}

TEST(Text, SplitsAtRunsOfWhiteSpace) {
  using Pieces = std::vector<std::string_view>;
  EXPECT_EQ(split_white_space("  vis\u3000\u00a0 stu\tcode "), (Pieces{"vis", "stu", "code"}));
  EXPECT_EQ(split_white_space(" \t "), Pieces{});
  EXPECT_EQ(split_white_space("a\xff b"), (Pieces{"a\xff", "b"}));  // invalid bytes are content
}

TEST(Text, UpperCasesFullUnicode) {
  const std::pair<std::string, std::string> cases[] = {
      {"d:\\work", "D:\\WORK"}, {"straße", "STRASSE"},  // one character becomes two
      {"ﬁle", "FILE"},                                  // a ligature expands
      {"äöü é", "ÄÖÜ É"},       {"桌面", "桌面"},      {"a\xff", "A\xef\xbf\xbd"},
  };
  for (const auto& [text, upper] : cases) EXPECT_EQ(to_upper(text), upper) << text;
}

// ASCII text is mapped eight bytes at a time, with a short text or tail taken apart: every ASCII character, at
// every place of texts of every length around a word, must map as it does alone.
TEST(Text, MapsTheCaseOfEveryAsciiCharacterAtEveryPlace) {
  std::string ascii;
  for (int c = 0; c < 0x80; ++c) ascii += static_cast<char>(c);
  ascii += ascii;
  const auto each_byte = [](std::string_view text, char first, char last) {
    std::string out(text);
    for (char& c : out) c = c >= first && c <= last ? static_cast<char>(c ^ 0x20) : c;
    return out;
  };
  for (std::size_t size = 0; size <= 20; ++size) {
    for (std::size_t at = 0; at < 0x80; ++at) {
      const std::string_view text = std::string_view(ascii).substr(at, size);
      ASSERT_EQ(to_lower(text), each_byte(text, 'A', 'Z')) << size << " from " << at;
      ASSERT_EQ(to_upper(text), each_byte(text, 'a', 'z')) << size << " from " << at;
    }
  }
  // A non-ASCII byte in the first word, in the tail or in both sends the whole text to the full mapping.
  EXPECT_EQ(to_lower("ÄBCDEFGHIJ"), "äbcdefghij");
  EXPECT_EQ(to_lower("ABCDEFGHIJÖ"), "abcdefghijö");
  EXPECT_EQ(to_upper("abcdefgh straße"), "ABCDEFGH STRASSE");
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

TEST(Text, ConvertsLittleEndianUtf16Bytes) {
  // ASCII-only text takes a shortcut past the decoder; every row here must leave it or stay on it correctly.
  const std::pair<std::string, std::string> cases[] = {
      {"", ""},
      {std::string{'a', 0, 'b', 0}, "ab"},
      {std::string{'\x7f', 0}, "\x7f"},
      {std::string{'\x80', 0}, "\u0080"},                      // the first unit past ASCII
      {std::string{'A', 1}, "\u0141"},                         // a wide unit whose low byte is ASCII
      {std::string{'\xe9', 0, 'x', 0}, "\u00e9x"},             // ASCII after a wide unit
      {std::string{'a', 0, '\x3d', '\xd8', 0, '\xde'}, "a😀"},  // a surrogate pair
      {std::string{'a', 0, 0, '\xd8'}, "a\ufffd"},             // a high surrogate at the end
      {std::string{0, '\xdc', 'a', 0}, "\ufffda"},             // a low surrogate first
      {std::string{'a', 0, 'b'}, "a"},                         // a lone last byte
  };
  for (const auto& [bytes, text] : cases) EXPECT_EQ(utf16le_to_utf8(bytes), text) << text;
}

// A character cut between two writes to a console must wait for its rest, never be shown as two broken halves.
TEST(Text, FindsTheStartOfACharacterWhoseRestHasNotComeYet) {
  const std::string ju = "\u636e";        // 据: three bytes
  const std::string face = "\U0001F600";  // 😀: four bytes
  const std::pair<std::string, std::size_t> cases[] = {
      {"", 0},
      {"ok\n", 0},
      {"数" + ju, 0},
      {"数" + ju.substr(0, 1), 1},
      {"数" + ju.substr(0, 2), 2},
      {"a" + face.substr(0, 3), 3},
      {"a" + face, 0},
      {"\u00e9", 0},
      {"a\xc3", 1},
      {"a\x80\x80\x80", 0},      // continuation bytes alone: broken, not waiting
      {"a\xe6\x95\xb0\x80", 0},  // one byte too many after a whole character
  };
  for (const auto& [bytes, tail] : cases) EXPECT_EQ(unfinished_utf8_tail(bytes), tail) << bytes.size();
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

// "/" separates as a backslash does, and a dot that begins the file name starts no extension.
TEST(WinPath, ExtensionComesFromTheLastDotOfTheFileNameOnly) {
  const std::pair<std::string_view, std::string_view> cases[] = {
      {"archive.tar.GZ", "gz"}, {"a..txt", "txt"},     {"C:\\x\\Ä.ÖL", "öl"}, {"name.", ""}, {".", ""},
      {"C:/x/.hidden", ""},     {"C:\\x.d/noext", ""}, {"C:\\x.d\\", ""},
  };
  for (const auto& [path, ext] : cases) EXPECT_EQ(winpath::extension(path), ext) << path;
}

TEST(WinPath, ParentIgnoresTrailingSeparators) {
  const std::pair<std::string_view, std::string_view> cases[] = {
      {"C:\\a\\b\\", "C:\\a"},
      {"C:/a//", "C:\\"},
      {"C:\\\\", ""},
      {"a\\", ""},
      {"\\\\srv\\share\\x\\", "\\\\srv\\share"},
      // A share's root is the top, as a drive's is.
      {"\\\\srv\\share", ""},
      {"\\\\srv\\share\\", ""},
      {"//srv/share/x", "//srv/share"},
  };
  for (const auto& [path, folder] : cases) EXPECT_EQ(winpath::parent(path), folder) << path;
}

// A Desktop redirected to a company's share is a path like any other; the device forms are none.
TEST(WinPath, AShareIsTwoSeparatorsAServerAndAShareName) {
  const std::pair<std::string_view, std::size_t> cases[] = {
      {"\\\\srv\\share", 11}, {"\\\\srv\\share\\Desktop", 11},
      {"//srv/share/x", 11},  {"\\\\srv", 0},
      {"\\\\srv\\", 0},       {"\\\\\\share", 0},
      {"\\\\?\\C:\\x", 0},    {"\\\\.\\pipe\\x", 0},
      {"C:\\x", 0},           {"\\x", 0},
  };
  for (const auto& [path, root] : cases) {
    EXPECT_EQ(winpath::unc_root_length(path), root) << path;
    EXPECT_EQ(winpath::is_unc(path), root != 0) << path;
  }
}

// Past the limit of a folder's path the system takes only the extended form, and takes it literally.
TEST(WinPath, LongPathsTakeTheExtendedFormAndShortOnesStayAsTheyAre) {
  const std::string name(60, 'n');
  const std::string deep = name + "\\" + name + "\\" + name + "\\" + name;
  const std::string at_limit(244, 'a');                          // "C:\" and this: 247 units
  const std::string chinese = "桌面\\" + std::string(239, 'x');  // after "C:\a\": 247 units, 251 bytes
  const std::pair<std::string, std::string> cases[] = {
      {"C:\\" + name, "C:\\" + name},
      {"C:\\" + at_limit, "C:\\" + at_limit},
      {"C:\\" + at_limit + "b", "\\\\?\\C:\\" + at_limit + "b"},
      {"C:/ab/" + deep, "\\\\?\\C:\\ab\\" + deep},
      {"C:\\x\\.\\y\\..\\\\ab\\" + deep, "\\\\?\\C:\\x\\ab\\" + deep},
      {"\\\\srv\\share\\" + deep, "\\\\?\\UNC\\srv\\share\\" + deep},
      {"//srv/share/" + deep, "\\\\?\\UNC\\srv\\share\\" + deep},
      {"\\\\?\\C:\\ab\\" + deep, "\\\\?\\C:\\ab\\" + deep},  // already extended
      {"relative\\" + deep, "relative\\" + deep},
      {"C:\\a\\" + chinese, "C:\\a\\" + chinese},  // counted in UTF-16 units, not bytes
  };
  for (const auto& [path, form] : cases) EXPECT_EQ(winpath::system_path_form(path), form) << path;
}

TEST(WinPath, AFullPathIsNormalizedAsWindowsNormalizesAPathText) {
  for (const auto& [path, normalized] : testing_support::path_normalization_cases) {
    EXPECT_EQ(winpath::normalized_full_path(path), normalized) << path;
  }
  for (const std::string_view other : {"relative\\name.", "C:name.", "\\\\?\\C:\\x.", "\\\\.\\pipe\\x."}) {
    EXPECT_EQ(winpath::normalized_full_path(other), other);
  }
}

// Fault guarded: past the limit the extended form kept the trailing periods and spaces that Windows trims from a
// plain path, so a file named "notes. " was made beside "notes", a name Explorer cannot open.
TEST(WinPath, TheExtendedFormTrimsWhatTheSystemTrimsFromAPlainPath) {
  const std::string deep = std::string(120, 'n') + "\\" + std::string(120, 'm');
  const std::pair<std::string, std::string> cases[] = {
      {"C:\\" + deep + "\\notes. . ", "\\\\?\\C:\\" + deep + "\\notes"},
      {"C:\\" + deep + ".\\notes.txt", "\\\\?\\C:\\" + deep + "\\notes.txt"},
      {"\\\\srv\\share\\" + deep + "\\notes .", "\\\\?\\UNC\\srv\\share\\" + deep + "\\notes"},
  };
  for (const auto& [path, form] : cases) EXPECT_EQ(winpath::system_path_form(path), form) << path;
}

}  // namespace
}  // namespace orivane::core
