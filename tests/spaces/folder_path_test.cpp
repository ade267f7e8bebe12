/*
 * Pins down the text rules for folder paths with tables of inputs and results. Comparing two
 * folders also overlooks quotes, slash direction and a trailing separator, so callers may pass raw
 * text. The two acceptance checks differ on purpose: a space's folder needs a drive letter, while
 * a Desktop to be restored may also lie on a server.
 */
#include "spaces/folder_path.hpp"

#include <gtest/gtest.h>

namespace orivane::spaces {
namespace {

TEST(NormalizeFolderPath, TrimsQuotesSeparatorsAndCompletesDriveRoots) {
  const std::pair<std::string, std::string> cases[] = {
      {"  \" D:/Work/Desk/ \"  ", "D:\\Work\\Desk"},
      {"D:", "D:\\"},
      {"D:\\\\\\", "D:\\"},
      {"E:/", "E:\\"},
      {"\"\"\"", ""},
      {"abc\\", "abc"},
      {"ab\\", "ab\\"},
      {"\u3000d:\\Folder\u3000", "d:\\Folder"},
  };
  for (const auto& [text, normalized] : cases) EXPECT_EQ(normalize_folder_path(text), normalized) << text;
}

TEST(SameFolder, IgnoresAsciiCaseAndTrailingSeparatorsOnly) {
  EXPECT_TRUE(same_folder("D:\\Work", "d:/work/"));
  EXPECT_TRUE(same_folder("\"C:\\Users\\Ann\\Desktop\"", "c:\\users\\ann\\desktop"));
  EXPECT_FALSE(same_folder("D:\\Ärger", "D:\\ärger"));  // only ASCII letters fold
  EXPECT_FALSE(same_folder("D:\\Work", "D:\\Work2"));
}

// A space's folder must be a real folder on a drive letter; everything else a page could send is refused.
TEST(IsDriveFolder, AcceptsOnlyAbsoluteDrivePaths) {
  // D:foo is refused because Windows resolves it against the current folder of drive D, so it
  // names no fixed place.
  const std::pair<std::string, bool> cases[] = {
      {"D:\\", true},
      {"D:\\Work\\Desk", true},
      {"d:\\桌面", true},
      {"abc", false},
      {"D:foo", false},
      {"\\\\server\\share\\Desk", false},
      {"::{20D04FE0-3AEA-1069-A2D8-08002B30309D}", false},
      {"\\\\?\\D:\\Work", false},
      {"D:\\Work\\..\\Windows", false},
      {"D:\\Work\\.\\Desk", false},
      {"D:\\Wo|rk", false},
      {"1:\\Work", false},
      {"", false},
  };
  for (const auto& [path, accepted] : cases) EXPECT_EQ(is_drive_folder(path), accepted) << path;
  EXPECT_TRUE(is_drive_root("D:\\"));
  EXPECT_FALSE(is_drive_root("D:\\A"));
}

TEST(IsRestorableDesktop, NeverEmptyOrRelative) {
  EXPECT_TRUE(is_restorable_desktop("C:\\Users\\user\\Desktop"));
  EXPECT_TRUE(is_restorable_desktop("\\\\server\\profiles\\ann\\Desktop"));
  EXPECT_FALSE(is_restorable_desktop(""));
  EXPECT_FALSE(is_restorable_desktop("Desktop"));
  EXPECT_FALSE(is_restorable_desktop("/root\\Desktop"));
}

}  // namespace
}  // namespace orivane::spaces
