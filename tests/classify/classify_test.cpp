#include "classify/classify.hpp"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <variant>

namespace orivane::classify {
namespace {

// A file system of a few existing folders and drive-root folder listings.
class FakeProbe : public FolderProbe {
 public:
  std::set<std::string, std::less<>> directories;
  std::map<std::string, std::vector<FolderEntry>, std::less<>> listings;

  bool is_directory(std::string_view path) const override { return directories.contains(path); }

  std::vector<FolderEntry> first_entries(std::string_view folder, std::size_t limit) const override {
    const auto found = listings.find(folder);
    if (found == listings.end()) return {};
    const auto& entries = found->second;
    return {entries.begin(), entries.begin() + static_cast<std::ptrdiff_t>(std::min(limit, entries.size()))};
  }
};

// A folder directly in the drive root D:\, with its entries in listing order.
struct RootFolder {
  std::string name;
  std::vector<FolderEntry> entries;
};

struct Case {
  std::string what;
  std::variant<ItemFacts, RootFolder> input;
  std::string expected;
};

std::vector<FolderEntry> files(std::initializer_list<std::string_view> names) {
  std::vector<FolderEntry> entries;
  for (const auto name : names) entries.push_back({std::string(name)});
  return entries;
}

std::vector<FolderEntry> repeated_files(std::string_view name, int count) {
  return std::vector<FolderEntry>(static_cast<std::size_t>(count), FolderEntry{std::string(name)});
}

template <typename... Lists>
std::vector<FolderEntry> concat(Lists... lists) {
  std::vector<FolderEntry> all;
  (all.insert(all.end(), lists.begin(), lists.end()), ...);
  return all;
}

const std::vector<Case>& cases() {
  static const std::vector<Case> table = {
      // A folder and a plain file go by what they are, whatever their name says.
      {"a folder", ItemFacts{.name = "steam", .is_folder = true}, "folder"},
      {"'ts' is in two rows; the first wins", ItemFacts{.name = "clip.ts", .ext = "ts"}, "media"},
      {"a batch file", ItemFacts{.name = "run.bat", .ext = "bat"}, "dev"},
      {"an installer package", ItemFacts{.name = "setup.msi", .ext = "msi"}, "tools"},
      {"a known name on a plain file", ItemFacts{.name = "steam.pdf", .ext = "pdf"}, "document"},
      {"an unknown extension", ItemFacts{.name = "data.xyz", .ext = "xyz"}, "other"},
      {"no extension", ItemFacts{.name = ".gitignore"}, "other"},

      // Game launcher links beat every other rule for links and programs.
      {"a launcher URL beats the name", ItemFacts{.name = "微信", .ext = "url", .url = "steam://rungameid/570"},
       "game"},
      {"a launcher link in the arguments",
       ItemFacts{.name = "fn",
                 .ext = "lnk",
                 .target = "c:\\apps\\start.exe",
                 .arguments = "-open com.epicgames.launcher://apps/fn"},
       "game"},

      // A shortcut is what it points to, unless that is a program or a script.
      {"a shortcut to a document", ItemFacts{.name = "report", .ext = "lnk", .target = "c:\\docs\\report.pdf"},
       "document"},
      {"a shortcut to an archive", ItemFacts{.name = "backup", .ext = "lnk", .target = "c:\\x\\backup.zip"}, "archive"},
      {"a shortcut to an existing folder beats the game markers and the name",
       ItemFacts{.name = "steam", .ext = "lnk", .target = "d:\\games\\steam"}, "folder"},
      {"a shortcut to a missing folder is scored",
       ItemFacts{.name = "old work", .ext = "lnk", .target = "c:\\users\\me\\gone"}, "tools"},
      {"a shortcut to a script is scored, not taken as code",
       ItemFacts{.name = "build", .ext = "lnk", .target = "c:\\work\\build.py"}, "tools"},
      {"a shortcut to a batch file is scored by its name",
       ItemFacts{.name = "qq", .ext = "lnk", .target = "c:\\x\\qq.bat"}, "social"},

      // Games by install path.
      {"steam: marker 8, name 10, target 2",
       ItemFacts{.name = "steam", .ext = "lnk", .target = "c:\\program files (x86)\\steam\\steam.exe"}, "game"},
      {"a game path in the arguments",
       ItemFacts{.name = "play", .ext = "lnk", .target = "c:\\apps\\run.exe", .arguments = "-dir d:\\mihoyo\\x"},
       "game"},
      {"a game path marker across the target and the arguments",
       ItemFacts{.name = "play", .ext = "lnk", .target = "d:\\riot", .arguments = "games\\lol.exe"}, "game"},

      // Version resource texts.
      {"a product name", ItemFacts{.name = "setup.exe", .ext = "exe", .product = "visual studio code"}, "dev"},
      {"a company name", ItemFacts{.name = "helper.exe", .ext = "exe", .company = "adobe inc."}, "design"},
      {"product and description count 6 once, less than a 2-letter name",
       ItemFacts{.name = "qq.exe", .ext = "exe", .product = "notion", .description = "notion"}, "social"},

      // Keyword weights and matching.
      {"a keyword's length counts at most 6 characters", ItemFacts{.name = "android studio idm vpn", .ext = "lnk"},
       "tools"},
      {"a keyword's length counts characters, not bytes", ItemFacts{.name = "微信 dota", .ext = "lnk"}, "game"},
      {"equal scores keep the earlier row", ItemFacts{.name = "git idm", .ext = "lnk"}, "dev"},
      {"an ASCII keyword stands as a whole word", ItemFacts{.name = "qq 2024", .ext = "lnk"}, "social"},
      {"an ASCII keyword inside a word does not count", ItemFacts{.name = "qqmusic", .ext = "lnk"}, "entertainment"},
      {"a keyword of two rows ties them; the earlier row wins", ItemFacts{.name = "抖音", .ext = "lnk"}, "social"},
      {"a keyword of two rows counts for the later row too", ItemFacts{.name = "抖音 直播", .ext = "lnk"},
       "entertainment"},
      {"a keyword listed twice in a row counts twice", ItemFacts{.name = "photoshop steam wegame", .ext = "lnk"},
       "design"},
      {"a Chinese keyword counts anywhere", ItemFacts{.name = "我的微信", .ext = "lnk"}, "social"},
      {"the target counts", ItemFacts{.name = "start", .ext = "lnk", .target = "c:\\apps\\obs\\run.exe"},
       "entertainment"},
      {"the URL counts", ItemFacts{.name = "docs", .ext = "url", .url = "https://github.com/x"}, "dev"},

      // Nothing known.
      {"an unknown program", ItemFacts{.name = "setup.exe", .ext = "exe"}, "tools"},
      {"an unknown web link", ItemFacts{.name = "page", .ext = "url", .url = "https://example.org"}, "tools"},
      {"a web link without URL", ItemFacts{.name = "setup", .ext = "url"}, "other"},

      // Folders of a drive root, by name, then by contents.
      {"a game folder name", RootFolder{"Games"}, "game"},
      {"a steam library", RootFolder{"Library", {{"steamapps", true}, {"steam.dll"}}}, "game"},
      {"known program names", RootFolder{"Adobe Photoshop 2024"}, "design"},
      {"one short keyword is not enough", RootFolder{"QQ", files({"a.jpg", "b.jpg"})}, "folder"},
      {"a setup program", RootFolder{"Drivers", files({"setup.exe", "readme.txt"})}, "tools"},
      {"60 percent photos", RootFolder{"Trip", files({"1.jpg", "2.png", "3.heic", "a.mp4", "b.mov"})}, "image"},
      {"no kind has 60 percent", RootFolder{"Mixed", files({"1.jpg", "2.jpg", "a.mp4", "b.mp4", "c.txt"})}, "folder"},
      {"too few files", RootFolder{"Pair", files({"1.jpg", "2.jpg"})}, "folder"},
      {"sub-folders are not files", RootFolder{"Shots", {{"1.png", true}, {"2.png", true}, {"3.png", true}}}, "folder"},
      {"only the first 300 entries are read",
       RootFolder{"Notes", concat(repeated_files("n.txt", 300), files({"setup.exe"}))}, "document"},
  };
  return table;
}

TEST(Classify, GivesEachItemItsCategory) {
  FakeProbe probe;
  probe.directories = {"d:\\games\\steam"};
  for (const auto& test : cases()) {
    if (const auto* folder = std::get_if<RootFolder>(&test.input))
      probe.listings["D:\\" + folder->name] = folder->entries;
  }
  for (const auto& test : cases()) {
    SCOPED_TRACE(test.what);
    const auto category = std::visit(
        [&probe](const auto& input) {
          if constexpr (std::is_same_v<std::decay_t<decltype(input)>, ItemFacts>) {
            return classify_item(input, probe);
          } else {
            return classify_root_folder(input.name, read_root_folder_contents("D:\\" + input.name, probe));
          }
        },
        test.input);
    EXPECT_EQ(category, test.expected);
  }
}

TEST(Classify, KeywordMatchNeedsWordBoundariesForAsciiKeywords) {
  EXPECT_TRUE(keyword_match("qq", "qq"));
  EXPECT_TRUE(keyword_match("c++/qq.exe", "qq"));
  EXPECT_FALSE(keyword_match("qqmusic", "qq"));
  EXPECT_FALSE(keyword_match("", "qq"));
  EXPECT_TRUE(keyword_match("xa-a-a", "a-a"));  // the match overlaps a rejected one
  EXPECT_TRUE(keyword_match("qq微信", "微信"));
}

TEST(Classify, ReadsVersionTextsFromTheProgramThatRuns) {
  EXPECT_EQ(version_resource_path("C:\\D\\Game.lnk", "lnk", "d:\\game\\game.exe"), "d:\\game\\game.exe");
  EXPECT_EQ(version_resource_path("C:\\D\\Tool.exe", "exe", ""), "C:\\D\\Tool.exe");
  EXPECT_EQ(version_resource_path("C:\\D\\Doc.lnk", "lnk", "c:\\doc.pdf"), std::nullopt);
}

TEST(Classify, SkipsSystemAndDotFoldersOfADriveRoot) {
  EXPECT_TRUE(is_skipped_in_drive_root("WINDOWS"));
  EXPECT_TRUE(is_skipped_in_drive_root("program files (x86)"));
  EXPECT_TRUE(is_skipped_in_drive_root(".cache"));
  EXPECT_FALSE(is_skipped_in_drive_root("Windows.old"));
  EXPECT_FALSE(is_skipped_in_drive_root("Work"));
}

}  // namespace
}  // namespace orivane::classify
