#include "classify/categories.hpp"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "classify/tables.hpp"

namespace orivane::classify {
namespace {

TEST(CategoryTable, ListsTheCategoriesInRankOrderWithTheirLabels) {
  const std::vector<std::pair<std::string_view, std::string_view>> expected = {{"system", "系统"},
                                                                               {"game", "游戏"},
                                                                               {"design", "设计创作"},
                                                                               {"dev", "开发编程"},
                                                                               {"office", "办公软件"},
                                                                               {"social", "社交通讯"},
                                                                               {"entertainment", "影音娱乐"},
                                                                               {"tools", "实用工具"},
                                                                               {"folder", "文件夹"},
                                                                               {"document", "文档"},
                                                                               {"image", "图片"},
                                                                               {"media", "音视频"},
                                                                               {"archive", "压缩包"},
                                                                               {"other", "其他"}};
  ASSERT_EQ(CategoryTable.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(CategoryTable[i].key, expected[i].first);
    EXPECT_EQ(CategoryTable[i].label, expected[i].second);
    EXPECT_EQ(CategoryTable[i].rank, static_cast<int>(i));
    EXPECT_EQ(category_rank(expected[i].first), static_cast<int>(i));
  }
}

TEST(CategoryTable, KeysOutsideTheTableSortLastAndReadAsOther) {
  EXPECT_EQ(category_label("inbox"), "其他");
  EXPECT_EQ(category_rank("inbox"), 99);
  EXPECT_EQ(category_label("design"), "设计创作");
  EXPECT_EQ(fence_rank(std::nullopt), 50);  // user-made fences sit between "folder" and "inbox"
  EXPECT_EQ(fence_rank("game"), 1);
  EXPECT_EQ(fence_rank("inbox"), 99);
}

// Guards the vocabulary against a row moved or a word lost or merged while editing the tables.
TEST(ClassifierTables, HoldEveryEntryInRowOrder) {
  using Rows = std::vector<std::pair<std::string_view, std::size_t>>;
  const auto rows_of = [](std::span<const CategoryTexts> table) {
    Rows rows;
    for (const auto& row : table) rows.emplace_back(row.key, row.texts.size());
    return rows;
  };
  EXPECT_EQ(rows_of(ExtensionTable),
            (Rows{{"document", 45}, {"image", 30}, {"media", 25}, {"archive", 16}, {"dev", 28}, {"tools", 7}}));
  EXPECT_EQ(rows_of(KeywordTable), (Rows{{"game", 91},
                                         {"design", 93},
                                         {"dev", 75},
                                         {"office", 63},
                                         {"social", 27},
                                         {"entertainment", 51},
                                         {"tools", 117}}));
  EXPECT_EQ(GameLauncherSchemes.size(), 10u);
  EXPECT_EQ(GamePathMarkers.size(), 36u);
  EXPECT_EQ(DriveRootSkipList.size(), 19u);
}

}  // namespace
}  // namespace orivane::classify
