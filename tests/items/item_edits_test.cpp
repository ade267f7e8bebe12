#include <gtest/gtest.h>

#include "fences/move_item.hpp"
#include "items/rename.hpp"
#include "support/desktop_state.hpp"

namespace orivane::items {
namespace {

using DesktopFixture = orivane::testing::DesktopStateFixture;
using fences::move_fence_item;

const std::string name_message = "名称不能为空，也不能包含 \\ / : * ? \" < > |";

std::string id_of(std::string_view name) { return core::winpath::path_id(DesktopFixture::on_desktop(name)); }

TEST(RenameItem, KeepsTheItemAtItsPlaceInItsFence) {
  DesktopFixture f;
  ASSERT_TRUE(
      f.sim.platform().shell.write_shortcut(DesktopFixture::on_desktop("Foo.lnk"), {.target = "C:\\x\\foo.exe"}));
  f.put("Zeta.lnk", "broken");
  f.refresh();
  const auto before = f.fence_items("tools");
  ASSERT_TRUE(before);
  ASSERT_EQ(*before, (std::vector<std::string>{id_of("Foo.lnk"), id_of("Zeta.lnk")}));

  ASSERT_TRUE(rename_item(f.desktop, id_of("Foo.lnk"), "  Yak  "));
  EXPECT_FALSE(f.sim.platform().files.exists(DesktopFixture::on_desktop("Foo.lnk")));
  EXPECT_EQ(f.item("Yak.lnk").name, "Yak");
  EXPECT_EQ(*f.fence_items("tools"), (std::vector<std::string>{id_of("Yak.lnk"), id_of("Zeta.lnk")}));
  EXPECT_TRUE(f.state.dirty);
}

TEST(RenameItem, ChangingOnlyTheLetterCaseWorks) {
  DesktopFixture f;
  f.put("Readme.txt", "r");
  f.refresh();
  ASSERT_TRUE(rename_item(f.desktop, id_of("Readme.txt"), "README.TXT"));
  const auto listed = f.sim.platform().files.list(orivane::testing::SimWorld::desktop);
  ASSERT_TRUE(listed);
  ASSERT_EQ(listed->size(), 1u);
  EXPECT_EQ(listed->front().name, "README.TXT");
  EXPECT_EQ(f.item("README.TXT").path, DesktopFixture::on_desktop("README.TXT"));
}

TEST(RenameItem, RefusalsChangeNothing) {
  DesktopFixture f;
  f.put("a.txt", "a");
  f.put("b.txt", "b");
  f.put("B.lnk", "b");
  f.put("Old.lnk", "o");
  f.refresh();
  struct Case {
    std::string id;
    std::string name;
    std::string message;
  };
  const Case cases[] = {
      {"c:\\nothing-here.txt", "x", "该图标已不在桌面上"},
      {"::{645FF040-5081-101B-9F08-00AA002F954E}", "Bin", "系统图标不能重命名"},
      {id_of("a.txt"), "   ", name_message},
      {id_of("a.txt"), "what?", name_message},
      {id_of("a.txt"), "a.", name_message},
      {id_of("a.txt"), "x/y", name_message},
      {id_of("a.txt"), "b.txt", "已经有名为「b.txt」的文件"},
      {id_of("a.txt"), "B.TXT", "已经有名为「B.TXT」的文件"},  // another file that differs only in case
      {id_of("Old.lnk"), "b", "已经有名为「b.lnk」的文件"},
  };
  for (const auto& c : cases) {
    const auto result = rename_item(f.desktop, c.id, c.name);
    ASSERT_FALSE(result) << c.name;
    EXPECT_EQ(result.error().message, c.message) << c.name;
  }
  auto& files = f.sim.platform().files;
  EXPECT_EQ(*files.read_file(DesktopFixture::on_desktop("a.txt")), "a");
  EXPECT_EQ(*files.read_file(DesktopFixture::on_desktop("b.txt")), "b");
  EXPECT_EQ(*files.read_file(DesktopFixture::on_desktop("B.lnk")), "b");
}

TEST(MoveFenceItem, PlacesTeachesAndNeverDuplicates) {
  DesktopFixture f;
  for (const char* name : {"a.txt", "b.txt", "c.txt", "d.png"}) f.put(name);
  f.refresh();
  const auto fences = f.fences();
  const auto id_with = [&](std::string_view category) {
    for (const auto& fence : fences) {
      if (fence.category == category) return fence.id;
    }
    return std::string();
  };
  const std::string docs = id_with("document");
  const std::string images = id_with("image");
  const std::string png = id_of("d.png");

  move_fence_item(f.desktop, png, docs, 0);
  EXPECT_EQ(*f.fence_items("document"),
            (std::vector<std::string>{png, id_of("a.txt"), id_of("b.txt"), id_of("c.txt")}));
  EXPECT_TRUE(f.fence_items("image")->empty());
  f.state.main.with([&](auto& main) { EXPECT_EQ(main.config.learned.at("n:d.png"), "document"); });
  move_fence_item(f.desktop, png, docs, 99);  // past the end: appended, and listed once
  EXPECT_EQ(f.fence_items("document")->back(), png);
  EXPECT_EQ(f.fence_items("document")->size(), 4u);
  move_fence_item(f.desktop, id_of("a.txt"), docs, 2);  // counted without the item itself
  EXPECT_EQ(*f.fence_items("document"),
            (std::vector<std::string>{id_of("b.txt"), id_of("c.txt"), id_of("a.txt"), png}));

  move_fence_item(f.desktop, png, "no-such-fence", std::nullopt);
  EXPECT_EQ(f.fence_items("document")->size(), 3u);
  EXPECT_GE(f.broadcasts.load(), 4);
  // The next refresh puts it back by what was learned.
  f.refresh();
  EXPECT_EQ(f.fence_items("document")->back(), png);
  EXPECT_FALSE(images.empty());
}

TEST(MoveFenceItem, InboxAndUncategorisedFencesTeachNothing) {
  DesktopFixture f;
  f.put("a.txt");
  f.refresh();
  config::Fence inbox = config::default_fence();
  inbox.id = "inbox-fence";
  inbox.category = "inbox";
  config::Fence mine = config::default_fence();
  mine.id = "mine";
  f.state.main.with([&](auto& main) {
    main.config.fences.push_back(inbox);
    main.config.fences.push_back(mine);
  });
  move_fence_item(f.desktop, id_of("a.txt"), "inbox-fence", std::nullopt);
  move_fence_item(f.desktop, id_of("a.txt"), "mine", std::nullopt);
  const config::Config config = f.state.main.copy().config;
  EXPECT_TRUE(config.learned.empty());
  EXPECT_EQ(config.fences.back().items, std::vector<std::string>{id_of("a.txt")});
}

}  // namespace
}  // namespace orivane::items
