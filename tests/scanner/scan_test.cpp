/*
 * Runs the desktop scanner against a simulated Windows machine and checks how entries are named,
 * classified, left out and cached, then checks the parser that pulls the address out of .url text.
 * Each scanner test fills a fresh fixture with files, shortcuts or registry values, scans it
 * through a local helper, and looks results up by id, which is the lower-cased path for files and
 * folders. The cache belongs to the test and is passed to every scan, so consecutive scans with
 * one cache show what is reused. Tests of reuse change a shortcut's content while holding its
 * last-write time still, so an unchanged category proves the entry was not read again.
 */
#include "scanner/scan.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "desktop_fixture.hpp"
#include "scanner/entry_reading.hpp"

namespace orivane::scanner {
namespace {

using orivane::testing::SimWorld;
using testing_desktop::DesktopFixture;

const std::string desktop = SimWorld::desktop;
// Values under this key are named by a shell entry's CLSID. A DWORD of 1 hides the entry and 0
// shows it.
constexpr std::string_view new_start_panel =
    "Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\HideDesktopIcons\\NewStartPanel";

// The result points into the given vector, or is null when the id is absent. With a temporary
// vector it is valid only until the end of the full expression, so copy or compare the field at
// once.
const DesktopItem* find(const std::vector<DesktopItem>& items, std::string_view id) {
  const auto found = std::find_if(items.begin(), items.end(), [&](const DesktopItem& i) { return i.id == id; });
  return found == items.end() ? nullptr : &*found;
}

// Flattens both parts of a scan into one list, shell entries first, which is why tests can expect
// them at index 0. The other entries arrive as pointers and are copied, so a returned list stays
// usable after later scans with the same cache. By default only the desktop folder is scanned,
// without a drive root.
std::vector<DesktopItem> scan(DesktopFixture& f, ScanCache& cache, std::vector<std::string> folders = {desktop},
                              std::optional<std::string> root = std::nullopt) {
  ScannedItems scanned = scan_desktop(cache, folders, root, f.sim.platform());
  std::vector<DesktopItem> items = std::move(scanned.shell_entries);
  for (const DesktopItem* entry : scanned.entries) items.push_back(*entry);
  return items;
}

TEST(ScanDesktop, NamesKindsExtensionsAndHiddenEntries) {
  DesktopFixture f;
  auto& files = f.sim.platform().files;
  f.put("Readme.TXT");
  f.put(".gitignore");
  f.put("desktop.ini");
  // This file is given only the hidden attribute and secret.txt only the system one, so the test
  // shows that either attribute alone keeps an entry out.
  ASSERT_TRUE(files.set_attributes(desktop + "\\desktop.ini", platform::file_attribute::hidden));
  f.put("secret.txt");
  ASSERT_TRUE(files.set_attributes(desktop + "\\secret.txt", platform::file_attribute::system));
  ASSERT_TRUE(f.sim.platform().shell.write_shortcut(desktop + "\\Steam.lnk",
                                                    {.target = "C:\\Program Files (x86)\\Steam\\steam.exe"}));
  // The spaces around the line and its value and the mixed case are deliberate: the learn key
  // expected below is trimmed and lower-cased.
  f.put("Site.url", "[InternetShortcut]\r\n  URL= HTTPS://Example.COM/a \r\n");
  ASSERT_TRUE(files.create_folder(desktop + "\\Projects"));

  ScanCache cache;
  const auto items = scan(f, cache);
  struct Expect {
    std::string file;
    std::string name, kind, ext, category, learn_key;
  };
  // Shortcuts and .url files lose their extension in the name, other files keep it, and the
  // leading dot of .gitignore does not start an extension. The learn key takes the target's file
  // name for a shortcut (t:), the address for a .url (u:), and otherwise the lower-cased name
  // (n:).
  const Expect expected[] = {
      {"Readme.TXT", "Readme.TXT", "file", "txt", "document", "n:readme.txt"},
      {".gitignore", ".gitignore", "file", "", "other", "n:.gitignore"},
      {"Steam.lnk", "Steam", "shortcut", "lnk", "game", "t:steam.exe"},
      {"Site.url", "Site", "url", "url", "tools", "u:https://example.com/a"},
      {"Projects", "Projects", "folder", "", "folder", "n:projects"},
  };
  for (const auto& e : expected) {
    const std::string path = desktop + "\\" + e.file;
    const DesktopItem* item = find(items, core::winpath::path_id(path));
    ASSERT_NE(item, nullptr) << e.file;
    EXPECT_EQ(item->path, path);
    EXPECT_EQ((std::array{item->name, item->kind, item->ext, item->category, item->learn_key}),
              (std::array{e.name, e.kind, e.ext, e.category, e.learn_key}))
        << e.file;
    EXPECT_FALSE(item->icon);
    EXPECT_GT(item->mtime, 0u);
  }
  EXPECT_EQ(find(items, core::winpath::path_id(desktop + "\\desktop.ini")), nullptr);
  EXPECT_EQ(find(items, core::winpath::path_id(desktop + "\\secret.txt")), nullptr);
  // Only the five entries in the table are counted: neither the two left-out files nor the shell
  // entries take a place in the cache.
  EXPECT_EQ(cache.size(), 5u);
}

TEST(ScanDesktop, ShellEntriesFollowTheDesktopIconSettings) {
  DesktopFixture f;
  ScanCache cache;
  auto items = scan(f, cache);
  ASSERT_FALSE(items.empty());
  // With no registry values written by the test, the Recycle Bin is shown and This PC is not.
  EXPECT_EQ(items[0].name, "回收站");
  // The array type is spelled out because deduction from string literals would give const char*
  // elements, which do not compare with an array of strings.
  EXPECT_EQ((std::array{items[0].kind, items[0].category, items[0].learn_key}),
            (std::array<std::string, 3>{"system", "system", "s:::{645FF040-5081-101B-9F08-00AA002F954E}"}));
  EXPECT_EQ(items.size(), 1u);

  auto& registry = f.sim.platform().registry;
  const auto set = [&](std::string_view name, std::uint32_t value) {
    // ASSERT_TRUE returns from the lambda only, not from the test, so after a failed write the
    // test goes on to the scan.
    ASSERT_TRUE(registry.write(platform::RegistryRoot::current_user, new_start_panel, name,
                               platform::RegistryValue::dword(value)));
  };
  set("{20D04FE0-3AEA-1069-A2D8-08002B30309D}", 0);  // This PC shown
  set("{645FF040-5081-101B-9F08-00AA002F954E}", 1);  // Recycle Bin hidden
  // The same cache is used again on purpose: changed icon settings must show up at once, even
  // though no file changed.
  items = scan(f, cache);
  ASSERT_EQ(items.size(), 1u);
  EXPECT_EQ(items[0].id, "::{20D04FE0-3AEA-1069-A2D8-08002B30309D}");
  EXPECT_EQ(items[0].name, "此电脑");
}

TEST(ScanDesktop, DriveRootLeavesOutTheSpaceFolderSystemAndDotFolders) {
  DesktopFixture f;
  auto& files = f.sim.platform().files;
  for (const char* folder : {"C:\\Work", "C:\\WINDOWS", "C:\\.cache", "C:\\Games", "C:\\Photos"}) {
    ASSERT_TRUE(files.create_folder(folder));
  }
  ASSERT_TRUE(files.write_file("C:\\Work\\plan.txt", "p"));
  ASSERT_TRUE(files.write_file("C:\\notes.txt", "n"));
  ASSERT_TRUE(files.write_file("C:\\.profile", "n"));  // a dot file stays
  for (const char* photo : {"a.jpg", "b.png", "c.jpg"}) {
    ASSERT_TRUE(files.write_file(std::string("C:\\Photos\\") + photo, "p"));
  }

  ScanCache cache;
  // The space folder is passed in another case and with a trailing backslash, yet it must still be
  // recognised as C:\Work, so that the drive root does not list it as an item while its contents
  // are listed.
  const auto items = scan(f, cache, {"C:\\work\\"}, "C:\\");
  EXPECT_NE(find(items, "c:\\work\\plan.txt"), nullptr);
  EXPECT_NE(find(items, "c:\\notes.txt"), nullptr);
  EXPECT_NE(find(items, "c:\\.profile"), nullptr);
  for (const char* left_out : {"c:\\work", "c:\\windows", "c:\\.cache", "c:\\users"}) {
    EXPECT_EQ(find(items, left_out), nullptr) << left_out;
  }
  // Guards the dereference on the next line. Games is empty, so its category can only come from
  // its name, while Photos also holds two .jpg files and one .png.
  ASSERT_NE(find(items, "c:\\games"), nullptr);
  EXPECT_EQ(find(items, "c:\\games")->category, "game");  // drive-root folders are judged by name and contents
  EXPECT_EQ(find(items, "c:\\photos")->category, "image");
}

TEST(ScanDesktop, OneFolderListedTwiceYieldsEachItemOnce) {
  DesktopFixture f;
  f.put("a.txt");
  ScanCache cache;
  // Both strings name the same folder in different case. Ids ignore case, so the second listing
  // adds nothing, and the path keeps the spelling of the folder listed first.
  const auto items = scan(f, cache, {desktop, "c:\\USERS\\user\\desktop"});
  EXPECT_EQ(std::count_if(items.begin(), items.end(), [](const DesktopItem& i) { return i.name == "a.txt"; }), 1);
  EXPECT_EQ(find(items, core::winpath::path_id(desktop + "\\a.txt"))->path, desktop + "\\a.txt");  // first wins
}

TEST(ScanDesktop, UnreadableEntriesAreScannedWithEmptyTexts) {
  DesktopFixture f;
  f.put("Broken.lnk", "not a shell link");
  f.put("Empty.url", "[InternetShortcut]\nIconIndex=0\n");
  f.put("tool.exe", "MZ");
  ScanCache cache;
  // The missing folder and the missing drive must not stop the scan or cost the desktop its items.
  const auto items = scan(f, cache, {desktop, "C:\\Missing", "Q:\\NoDrive"});
  const DesktopItem* broken = find(items, core::winpath::path_id(desktop + "\\Broken.lnk"));
  ASSERT_NE(broken, nullptr);
  // With no target to read, the learn key falls back from t: to n: plus the lower-cased name
  // without .lnk. The entry still counts as a shortcut.
  EXPECT_EQ((std::array{broken->kind, broken->category, broken->learn_key}),
            (std::array<std::string, 3>{"shortcut", "tools", "n:broken"}));
  const DesktopItem* empty = find(items, core::winpath::path_id(desktop + "\\Empty.url"));
  // Without a URL= line there is no address for a u: key, so the name is used here too, and the
  // category is "other" rather than the "tools" that Site.url gets above.
  EXPECT_EQ((std::array{empty->kind, empty->category, empty->learn_key}),
            (std::array<std::string, 3>{"url", "other", "n:empty"}));
  EXPECT_EQ(find(items, core::winpath::path_id(desktop + "\\tool.exe"))->category, "tools");
}

TEST(ScanDesktop, VersionTextsOfTheShortcutTargetClassify) {
  DesktopFixture f;
  f.sim.put("C:\\Apps\\x1.exe", "MZ");
  // The translation pair 1033, 1200 matches the table's language and code page, which ties the
  // strings to the file. Neither "X1" nor "x1.exe" hints at a category, so "design" has to come
  // from the ProductName.
  f.sim.edit([](boost::json::object& state) {
    state["versions"] = boost::json::object{
        {"c:\\apps\\x1.exe",
         boost::json::object{{"translations", boost::json::array{boost::json::value(boost::json::array{1033, 1200})}},
                             {"tables", boost::json::array{boost::json::object{
                                            {"language", 1033},
                                            {"code_page", 1200},
                                            {"strings", boost::json::object{{"ProductName", "Adobe Photoshop"}}}}}}}}};
  });
  ASSERT_TRUE(f.sim.platform().shell.write_shortcut(desktop + "\\X1.lnk", {.target = "C:\\Apps\\x1.exe"}));
  ScanCache cache;
  const auto items = scan(f, cache);
  EXPECT_EQ(find(items, core::winpath::path_id(desktop + "\\X1.lnk"))->category, "design");
}

TEST(ScanDesktop, RescanReusesCachedItemsUntilTheEntryChanges) {
  DesktopFixture f;
  auto& shell = f.sim.platform().shell;
  const std::string link = desktop + "\\Thing.lnk";
  ASSERT_TRUE(shell.write_shortcut(link, {.target = "C:\\Games\\Foo\\Foo.exe"}));
  ScanCache cache;
  const auto first = scan(f, cache);
  const std::string id = core::winpath::path_id(link);
  EXPECT_EQ(find(first, id)->category, "game");

  // New content under the old last-write time is not read again...
  const auto host = f.sim.host(link);
  // Must be read before the rewrite, which would otherwise replace the time that is put back
  // afterwards.
  const auto written = std::filesystem::last_write_time(host);
  ASSERT_TRUE(shell.write_shortcut(link, {.target = "C:\\Docs\\report.pdf"}));
  std::filesystem::last_write_time(host, written);
  EXPECT_EQ(find(scan(f, cache), id)->category, "game");

  // ...while a new last-write time reclassifies the entry.
  std::filesystem::last_write_time(host, written + std::chrono::seconds(5));
  EXPECT_EQ(find(scan(f, cache), id)->category, "document");

  ASSERT_TRUE(f.sim.platform().files.remove_file(link));
  // The scan is run for its effect on the cache: an entry that is gone from the folder is dropped
  // from the set.
  scan(f, cache);
  EXPECT_TRUE(cache.empty());
}

// Each space keeps its own classified entries, so going back to a space reads only what changed; the
// least recently scanned set goes once more sets than the cache keeps were scanned.
TEST(ScanDesktop, EachRecentFolderSetKeepsItsCachedItems) {
  DesktopFixture f;
  auto& platform = f.sim.platform();
  const auto folder = [](int i) { return "C:\\Spaces\\" + std::to_string(i); };
  const auto link = [&](int i) { return folder(i) + "\\Thing.lnk"; };
  // Runs up to and including kept_sets, so there is one folder more than the cache can keep.
  for (int i = 0; i <= static_cast<int>(ScanCache::kept_sets); ++i) {
    ASSERT_TRUE(platform.files.create_folder(folder(i)));
    ASSERT_TRUE(platform.shell.write_shortcut(link(i), {.target = "C:\\Games\\Foo\\Foo.exe"}));
  }
  // New content under the old last-write time shows whether an entry was read again.
  const auto rewrite_quietly = [&](int i) {
    const auto host = f.sim.host(link(i));
    const auto written = std::filesystem::last_write_time(host);
    ASSERT_TRUE(platform.shell.write_shortcut(link(i), {.target = "C:\\Docs\\report.pdf"}));
    std::filesystem::last_write_time(host, written);
  };
  const auto category_in = [&](ScanCache& cache, int i) {
    // The category is returned by value, since the scanned list it comes from is gone once this
    // statement ends.
    return find(scan(f, cache, {folder(i)}), core::winpath::path_id(link(i)))->category;
  };

  ScanCache cache;
  EXPECT_EQ(category_in(cache, 0), "game");
  EXPECT_EQ(category_in(cache, 1), "game");
  rewrite_quietly(0);
  EXPECT_EQ(category_in(cache, 0), "game");  // back to the first space: its entry came from the cache

  // If kept_sets were 3, this would scan sets 1, 2 and 3 after set 0, making four sets in all and
  // pushing out set 0. Each set holds one shortcut, so the cache size then equals kept_sets.
  for (int i = 1; i <= static_cast<int>(ScanCache::kept_sets); ++i) EXPECT_EQ(category_in(cache, i), "game");
  EXPECT_EQ(cache.size(), ScanCache::kept_sets);
  EXPECT_EQ(category_in(cache, 0), "document");  // dropped as the oldest set, so read afresh
}

TEST(InternetShortcut, FirstUrlLine) {
  // The key is case-sensitive, so "url=lower" is passed over, while the tab before "URL=" is
  // skipped. The address comes back trimmed and lower-cased.
  EXPECT_EQ(url_of_internet_shortcut("[x]\r\n url=lower\r\n\tURL= Steam://Run/1 \r\nURL=second"), "steam://run/1");
  EXPECT_EQ(url_of_internet_shortcut("[x]\nIconFile=a"), "");
  // Each of the two invalid bytes becomes its own U+FFFD, written EF BF BD in UTF-8. No section
  // header is needed for the line to count.
  EXPECT_EQ(url_of_internet_shortcut("URL=http://a/\xff\xfe"), "http://a/\xef\xbf\xbd\xef\xbf\xbd");
}

// The text is read as given, not sanitised first: invalid bytes and Unicode white space must not move a line's
// start or make another line's "URL=" count.
TEST(InternetShortcut, UrlLineAmongInvalidBytesAndUnicodeWhiteSpace) {
  // Each pair holds the text and the expected address. Compare the cut-off sequence E2 80, which
  // yields a single U+FFFD, with FF FE in the test above, which yields two.
  const std::pair<std::string_view, std::string_view> cases[] = {
      {"IconFile=URL=x\r\nURL=y", "y"},            // "URL=" inside another line
      {"\xffURL=x\nURL=y", "y"},                   // an invalid byte before it is text
      {"\xc3URL=x\nURL=y", "y"},                   // so is a lead byte without its continuation
      {"\xe2\x80\nURL=Y", "y"},                    // a cut-off sequence ends at the line break
      {"\u3000\u00a0URL=\u2003X\u00a0\r\n", "x"},  // Unicode white space around
      {" URL=A URL=B\r\n", "a url=b"},             // only the first "URL=" is the key
      {"URL=\xe2\x80\r\nURL=z", "\xef\xbf\xbd"},   // invalid bytes in the URL are replaced
      {"[s]\r\nURL= \r\nURL=second", ""},          // the first URL line wins, even an empty one
  };
  for (const auto& [text, url] : cases) EXPECT_EQ(url_of_internet_shortcut(text), url) << text;
}

}  // namespace
}  // namespace orivane::scanner
