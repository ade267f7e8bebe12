#include "classify/keyword_matcher.hpp"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "classify/classify.hpp"

namespace orivane::classify {
namespace {

// The ids keyword_match accepts in the text, keyword by keyword: the rule the matcher must reproduce.
std::vector<KeywordId> found_one_by_one(const KeywordMatcher& matcher, std::string_view text) {
  std::vector<KeywordId> found;
  for (std::size_t id = 0; id < matcher.keywords().size(); ++id) {
    if (keyword_match(text, matcher.keywords()[id])) found.push_back(static_cast<KeywordId>(id));
  }
  return found;
}

// Each keyword alone and between characters that do and do not bound a word, then random texts sewn from
// pieces of keywords, so that partial, overlapping and repeated occurrences all come up.
std::vector<std::string> texts_for(const KeywordMatcher& matcher) {
  const std::vector<std::string> around = {"", " ", "a", "7", "-", ".", "_", "\\", "中", "qq"};
  std::vector<std::string> texts;
  for (const auto keyword : matcher.keywords()) {
    // Every character comes once before and once after the keyword, paired with a different one each time.
    for (std::size_t i = 0; i < around.size(); ++i) {
      texts.push_back(around[i] + std::string(keyword) + around[(i * 3 + 1) % around.size()]);
    }
    texts.push_back(std::string(keyword) + std::string(keyword));
    texts.push_back(std::string(keyword.substr(0, keyword.size() / 2)));
  }
  std::mt19937 random(20261215);
  const auto pick = [&random](std::size_t count) {
    return std::uniform_int_distribution<std::size_t>(0, count - 1)(random);
  };
  for (int i = 0; i < 5000; ++i) {
    std::string text;
    const std::size_t pieces = 1 + pick(5);
    for (std::size_t p = 0; p < pieces; ++p) {
      const std::string_view keyword = matcher.keywords()[pick(matcher.keywords().size())];
      const std::size_t start = pick(2) == 0 ? 0 : pick(keyword.size());
      text += keyword.substr(start, 1 + pick(keyword.size() - start));
      text += around[pick(around.size())];
    }
    texts.push_back(std::move(text));
  }
  return texts;
}

void expect_same_as_keyword_match(const KeywordMatcher& matcher) {
  for (const auto& text : texts_for(matcher)) {
    ASSERT_EQ(matcher.find({text}), found_one_by_one(matcher, text)) << "text: " << text;
  }
}

TEST(KeywordMatcher, FindsWhatKeywordMatchFindsForEveryKeywordOfTheTable) {
  expect_same_as_keyword_match(keyword_table_matcher());
}

// Keywords that are prefixes, suffixes and overlaps of one another, where an automaton most easily misses one.
TEST(KeywordMatcher, FindsWhatKeywordMatchFindsForNestedAndOverlappingKeywords) {
  constexpr std::string_view first[] = {"he", "she", "hers", "his", "a-a", "a", "", "ab", "bab", "微信", "信"};
  constexpr std::string_view second[] = {"she", "e", "s", "qq微信", "q"};
  const CategoryTexts rows[] = {{"first", first}, {"second", second}};
  const KeywordMatcher matcher(rows);
  expect_same_as_keyword_match(matcher);
  EXPECT_EQ(matcher.find({"xa-a-a"}), (std::vector<KeywordId>{4, 5}));  // "a-a" once the rejected one is passed
  EXPECT_EQ(matcher.find({"", "ushers"}), (std::vector<KeywordId>{}));  // all inside a word
  EXPECT_EQ(matcher.find({"he", "she"}), (std::vector<KeywordId>{0, 1}));
}

TEST(KeywordMatcher, KeepsEachRowsKeywordsInOrderWithRepeats) {
  const auto& matcher = keyword_table_matcher();
  ASSERT_EQ(matcher.row_keywords().size(), KeywordTable.size());
  for (std::size_t row = 0; row < KeywordTable.size(); ++row) {
    std::vector<std::string_view> listed;
    for (const auto keyword : KeywordTable[row].texts) {
      if (!keyword.empty()) listed.push_back(keyword);
    }
    std::vector<std::string_view> kept;
    for (const KeywordId id : matcher.row_keywords()[row]) kept.push_back(matcher.keywords()[id]);
    EXPECT_EQ(kept, listed) << KeywordTable[row].key;
  }
}

}  // namespace
}  // namespace orivane::classify
