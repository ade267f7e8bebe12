/*
 * Checks how a shell menu turns into a list of ShellItem: cleaning the labels, shaping the tree
 * and storing the pictures. ListingTest::list builds the scripted menu for the note, keeps it in
 * the fixture and converts it with menu_to_items. The same IconFolder serves successive listings,
 * which is how reuse of picture files becomes visible.
 */
#include "shellmenu/listing.hpp"

#include <gtest/gtest.h>

#include "shellmenu/menu_world.hpp"

namespace orivane::shellmenu {
namespace {

using testing::icon_folder;
using testing::MenuWorld;
using testing::note_path;

TEST(CleanMenuLabel, RemovesMarksInvisiblesAndTrailingDots) {
  // The expected pair is label and hint, split at the first tab. In "Tab\t  F2  \tmore" the hint
  // is trimmed at its ends only, so the second tab stays. "(&broken" has no closing bracket, so it
  // loses just the ampersand.
  const std::pair<std::string, CleanLabel> cases[] = {
      {"打开(&O)\tCtrl+O", {"打开", "Ctrl+O"}},
      {"Save &As...", {"Save As", ""}},
      {"A && B", {"A & B", ""}},
      {"发送到(&N)…", {"发送到", ""}},
      {"(&X)", {"", ""}},
      {"Zero\u200Bwidth\uFEFF", {"Zerowidth", ""}},
      {"Print  ...   ", {"Print", ""}},
      {"Dots......", {"Dots", ""}},
      {"Open (&broken", {"Open (broken", ""}},
      {"Tab\t  F2  \tmore", {"Tab", "F2  \tmore"}},
      {"(&A)(&B)Both", {"Both", ""}},
  };
  for (const auto& [text, expected] : cases) EXPECT_EQ(clean_menu_label(text), expected) << text;
}

class ListingTest : public ::testing::Test {
 protected:
  // Stores the built menu in the fixture, so its entries can still be read after the call. Each
  // call replaces the menu of the one before.
  std::vector<ShellItem> list(bool extended) {
    auto built = world.platform().context_menus.build(note_path, extended);
    EXPECT_EQ(built.failure, platform::ShellMenuBuild::Failure::none) << built.error.message;
    menu = std::move(built.menu);
    // The conversion starts at depth 0, the top level; the depth limits how far submenus are
    // followed.
    return menu_to_items(MenuSource{world.platform().context_menus, *menu, icons}, menu->menu(), 0);
  }

  MenuWorld world;
  IconFolder icons{world.platform().files, icon_folder};
  std::unique_ptr<platform::ShellMenu> menu;
};

std::vector<std::string> labels(const std::vector<ShellItem>& items) {
  std::vector<std::string> out;
  for (const auto& item : items) out.push_back(item.separator ? "-" : item.label);
  return out;
}

TEST_F(ListingTest, ShapesTheTreeWithoutStraySeparatorsOrDeadSubmenus) {
  const auto items = list(false);
  // The script opens and closes with separators and has two in a row; just the ones between
  // entries are left, singly. The empty submenu, the entry whose label cleans to nothing and the
  // extended-only entry are missing too.
  EXPECT_EQ(labels(items), (std::vector<std::string>{"打开", "-", "发送到", "重命名", "复制", "-", "属性"}));
  const auto& send = items[2];
  EXPECT_EQ(send.id, 0u) << "a submenu entry is never invoked";
  EXPECT_EQ(labels(send.children), (std::vector<std::string>{"桌面", "更深"}));
  // The third level keeps its commands but loses what would open a fourth.
  EXPECT_EQ(labels(send.children[1].children), (std::vector<std::string>{"留下"}));
  EXPECT_EQ(items[0].hint, "Ctrl+O");
  EXPECT_EQ(items[0].verb, "open");
  EXPECT_EQ(items[3].verb, "rename") << "verbs are lower-cased";
  EXPECT_TRUE(items[4].checked);
  EXPECT_NE(items[0].id, 0u);

  // This entry is scripted as extended, so only this listing has it to check.
  const auto extended = list(true);
  const auto advanced = std::find_if(extended.begin(), extended.end(), [](const auto& i) { return i.label == "高级"; });
  ASSERT_NE(advanced, extended.end());
  EXPECT_TRUE(advanced->disabled);
}

TEST_F(ListingTest, APictureBecomesOnePngReusedAcrossMenusAndAnOversizedOneNone) {
  const auto first = list(false);
  ASSERT_TRUE(first[0].icon);
  EXPECT_TRUE(first[0].icon->starts_with(std::string(icon_folder) + "\\"));
  EXPECT_TRUE(first[0].icon->ends_with(".png"));
  // Both entries are scripted with the same colour.
  EXPECT_EQ(first[2].children[0].icon, first[0].icon) << "the same pixels give the same file";
  EXPECT_FALSE(first[4].icon) << "65 pixels wide is too wide";
  EXPECT_FALSE(first[3].icon);

  auto& files = world.platform().files;
  const auto written = files.info(*first[0].icon);
  ASSERT_TRUE(written);
  // A later listing, in this host or a new one, finds the file and leaves it alone.
  ASSERT_TRUE(files.write_file(*first[0].icon, "kept"));
  // The file now holds text that is no picture, so a rewrite by this listing would show in the
  // read below.
  const auto again = list(false);
  EXPECT_EQ(again[0].icon, first[0].icon);
  IconFolder next_host{files, icon_folder};
  // Index 1 is the open entry: the raw menu still has its leading separator at 0, which the
  // listing drops.
  EXPECT_EQ(next_host.path_for(*world.platform().context_menus.entry(menu->menu(), 1)->bitmap), first[0].icon);
  EXPECT_EQ(*files.read_file(*first[0].icon), "kept");
  const auto entries = files.list(icon_folder);
  ASSERT_TRUE(entries);
  EXPECT_EQ(entries->size(), 1u) << "no temporary twin is left behind";
}

// Guards against names hashed from the handler's BGRA bytes with a home-made mix instead of FNV-1a 64 of RGBA.
TEST_F(ListingTest, APictureIsNamedByTheFnv1a64OfItsRgbaBytes) {
  // One opaque pixel, stored blue first: its RGBA bytes are 01 02 03 ff.
  const platform::Bitmap pixel{1, 1, {0x03, 0x02, 0x01, 0xff}};
  // The name depends on the pixels alone, so another hash or byte order would give the same
  // picture a new file.
  EXPECT_EQ(icons.path_for(pixel), std::string(icon_folder) + "\\be7a03775164ddbc.png");
}

TEST_F(ListingTest, AMenuOfOnlySeparatorsAndEmptySubmenusListsNothing) {
  // "(&Z)" cleans to an empty label and is dropped like the empty submenu, which leaves the
  // separators nothing to divide.
  world.script(R"json({"types": {"*": [{"separator": true}, {"text": "空", "lazy": true, "submenu": []},
                                   {"separator": true}, {"text": "(&Z)"}]}})json");
  EXPECT_TRUE(list(false).empty());
}

}  // namespace
}  // namespace orivane::shellmenu
