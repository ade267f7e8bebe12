#include "search/folder_index.hpp"

#include <gtest/gtest.h>

#include "core/text.hpp"
#include "core/winpath.hpp"
#include "search/global_search.hpp"

namespace orivane::search {
namespace {

// A folder kept as parent and name must give back the very path a join of the listed names made, and its
// length without making it.
TEST(FolderIndex, PathsAreTheJoinsOfTheListedNames) {
  FolderIndex index;
  const auto c = index.add_base(core::winpath::join("C:\\", ""));
  const auto d = index.add_base(core::winpath::join("D:", ""));  // a root given without its separator
  const auto bare = index.add_base("");
  index.add(c, "Users", "users");                                           // 0
  index.add(FolderIndex::Parent::folder(0), "Me", "me");                    // 1
  index.add(FolderIndex::Parent::folder(1), "\\Lead", "\\lead");            // 2: a join drops leading separators
  index.add(FolderIndex::Parent::folder(1), "Trail\\", "trail\\");          // 3: a name ending in a separator
  index.add(FolderIndex::Parent::folder(3), "Inner", "inner");              // 4: gets no second separator
  index.add(d, "Data", "data");                                             // 5
  index.add(bare, "Loose", "loose");                                        // 6
  index.add(FolderIndex::Parent::folder(5), "Caf\xc3\xa9", "caf\xc3\xa9");  // 7
  const std::vector<std::string> expected{
      "C:\\Users", "C:\\Users\\Me", "C:\\Users\\Me\\Lead",  "C:\\Users\\Me\\Trail\\", "C:\\Users\\Me\\Trail\\Inner",
      "D:\\Data",  "Loose",         "D:\\Data\\Caf\xc3\xa9"};
  ASSERT_EQ(index.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(index.path(i), expected[i]);
    EXPECT_EQ(index.path_size(i), expected[i].size()) << expected[i];
  }
  EXPECT_EQ(index.lower_name(7), "caf\xc3\xa9");
  EXPECT_EQ(index.entry(4), (FolderEntry{"inner", "C:\\Users\\Me\\Trail\\Inner"}));
}

// The folder search scans all names as one buffer: an occurrence running from one name into the next is no hit,
// and every name holding the term is a hit once, however often it holds it.
TEST(FolderIndex, TheNameScanFindsEachHoldingNameOnceAndNothingAcrossNames) {
  struct Case {
    std::vector<std::string> names;
    std::string query;
    std::vector<std::string> hits;  // paths, best first
  };
  const Case cases[] = {
      {{"xa", "bx"}, "ab", {}},
      {{"xa", "bab"}, "ab", {"C:\\bab"}},
      {{"abab", "b", "ab"}, "ab", {"C:\\ab", "C:\\abab"}},
      {{"", "ab", ""}, "ab", {"C:\\ab"}},
      {{"ab", "cab"}, "b a", {"C:\\ab", "C:\\cab"}},
      {{"aa", "a"}, "aa", {"C:\\aa"}},
  };
  for (const auto& c : cases) {
    std::vector<FolderEntry> entries;
    for (const auto& name : c.names) entries.push_back({name, "C:\\" + name});
    const auto terms = core::split_white_space(c.query);
    std::vector<std::string> paths;
    for (const auto& hit : rank_folders(FolderIndex(entries), c.query, terms)) paths.push_back(hit.path);
    EXPECT_EQ(paths, c.hits) << c.query;
  }
}

}  // namespace
}  // namespace orivane::search
