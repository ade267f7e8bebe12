/*
 * These tests pin down how a global search scores names, orders its hits, cuts its lists and
 * writes its reply. The matching tests call the scoring and ranking functions directly, with the
 * query normalized and split first. The others run search_global_body on an Indexed fixture, whose
 * clock and threads move only when the test says so. A search may start a folder walk, and its
 * body waits in HeldThreads until run_all. That lets a test look at a reply before, during and
 * after a walk.
 */
#include "search/global_search.hpp"

#include <gtest/gtest.h>

#include "core/text.hpp"
#include "search/match.hpp"
#include "search/search_world.hpp"
#include "windows_rules/icon_cache_name.hpp"

namespace orivane::search {
namespace {

using namespace std::chrono_literals;
using testing::HeldThreads;
using testing::SimWorld;

// Normalizes the query before splitting it, so the terms come from the same text as the whole
// query passed beside them. The names in the cases are written in lower case already, because only
// the query is normalized here.
std::optional<int> score(std::string_view name, std::string_view path, std::string_view query) {
  const std::string q = normalize_query(query);
  return match_score(name, path, q, core::split_white_space(q));
}

// A lower score is a better match: 0 for the whole name, 1 for its beginning, 2 for the start of a
// later word, 3 for any other place. No value means that some term was found nowhere, as with "ode
// x" against "code", where "ode" alone would score 3.
TEST(MatchScore, RanksWholeNamesPrefixesWordStartsAndTheRest) {
  struct Case {
    std::string_view name, path, query;
    std::optional<int> expected;
  };
  const Case cases[] = {
      {"code", "", "Code", 0},
      {"code insiders", "", "code", 1},
      {"visual studio code", "", "vis stu", 2},
      {"visual studio", "", "studio", 2},
      {"工具（测试）", "", "测试", 2},
      {"x-ray", "", "ray", 2},
      {"xab ab", "", "ab", 2},  // the second occurrence starts a word
      {"code", "", "ode", 3},
      {"code", "", "ode x", std::nullopt},
      {"docs", "c:\\users\\me\\docs", "c:\\users docs", 3},
      {"docs", "", "c:\\users docs", std::nullopt},  // no path offered: the path-like term is sought in the name
      {"calculator", "microsoft store 应用", "store", std::nullopt},
      {"calculator", "microsoft store 应用", "calc", 1},
  };
  for (const auto& c : cases) EXPECT_EQ(score(c.name, c.path, c.query), c.expected) << c.name << " / " << c.query;
}

// Fills the lower-cased name as well as the shown one, and gives the last three fields the same
// target, so a test can tell entries apart by that one string.
AppEntry app(std::string name, std::string target) {
  std::string lower = core::to_lower(name);
  return {name, lower, target, target, target};
}

std::vector<std::string> names(const std::vector<SearchHit>& hits) {
  std::vector<std::string> out;
  for (const auto& hit : hits) out.push_back(hit.name);
  return out;
}

std::vector<SearchHit> ranked_apps(const std::vector<AppEntry>& apps, std::string_view query) {
  const std::string q = normalize_query(query);
  return rank_apps(apps, q, core::split_white_space(q));
}

TEST(GlobalSearch, SortsByScoreThenShownLengthThenName) {
  const std::vector<AppEntry> apps{app("WordPad", "C:\\w1"), app("Zoom", "C:\\z"), app("Word", "C:\\w2"),
                                   app("Boom", "C:\\b"), app("Password Safe", "C:\\p")};
  // "Word" is the whole name (0), "WordPad" begins with the query (1), and "Password Safe" holds
  // it only inside a word (3).
  EXPECT_EQ(names(ranked_apps(apps, "word")), (std::vector<std::string>{"Word", "WordPad", "Password Safe"}));
  // Both names score 3 and are four characters long, so only the name decides.
  EXPECT_EQ(names(ranked_apps(apps, "oo")), (std::vector<std::string>{"Boom", "Zoom"}));

  // The three folders named "docs" score 0 and are ordered by path length, then by text: two paths
  // of 7 characters come before one of 16. "C:\old docs" has only 11 characters but scores 2, so
  // it still comes last.
  const std::vector<FolderEntry> folders{
      {"docs", "C:\\Users\\me\\docs"}, {"docs", "D:\\docs"}, {"old docs", "C:\\old docs"}, {"docs", "E:\\docs"}};
  std::vector<std::string> paths;
  for (const auto& hit : rank_folders(folders, "docs", {"docs"})) paths.push_back(hit.path);
  EXPECT_EQ(paths, (std::vector<std::string>{"D:\\docs", "E:\\docs", "C:\\Users\\me\\docs", "C:\\old docs"}));
}

// The search state is declared last because it is built from the world, the clock and the thread
// starter above it, and is therefore destroyed before them.
struct Indexed {
  SimWorld world;
  core::ManualClock clock;
  HeldThreads threads;
  SearchState search{world.platform(), clock, threads.starter()};

  // Sets both build times to the clock's present moment, so the lists count as fresh. Without the
  // folder time a search would start a walk and report that it is indexing.
  void fill(std::vector<AppEntry> apps, std::vector<FolderEntry> folders) {
    search.with_index([&](SearchIndex& index) {
      index.apps = std::move(apps);
      index.apps_built = clock.steady_now();
      index.folders = std::move(folders);
      index.folders_built = clock.steady_now();
    });
  }
};

// The 30 apps are cut to 24 and the 100 folders to 60. Icon jobs are asked for the 24 apps less
// the cached one, and for the first 30 folders, which makes 23 + 30.
TEST(GlobalSearch, CutsTheListsAndProbesIconsForAppsAndTheFirst30Folders) {
  Indexed indexed;
  std::vector<AppEntry> apps;
  std::vector<FolderEntry> folders;
  for (int i = 0; i < 30; ++i) apps.push_back(app("Tool " + std::to_string(i), "C:\\t" + std::to_string(i)));
  for (int i = 0; i < 100; ++i) folders.push_back({"tool" + std::to_string(i), "C:\\Tool" + std::to_string(i)});
  indexed.fill(apps, folders);
  const std::string icons = "C:\\data\\icons";
  // One hit's icon is cached already: it comes with the reply and is not asked for again.
  indexed.world.put(windows_rules::icon_cache_name(icons, "search|c:\\t0", 0), "png");

  const auto reply = search_global_body(indexed.search, "  TOOL ", icons);
  ASSERT_EQ(reply.result.apps.size(), 24u);
  ASSERT_EQ(reply.result.folders.size(), 60u);
  EXPECT_EQ(reply.result.apps[0].icon, windows_rules::icon_cache_name(icons, "search|c:\\t0", 0));
  EXPECT_EQ(reply.icon_jobs.size(), 23u + 30u);
  // Shorter paths come first, so Tool0 to Tool9 take places 0 to 9 and Tool10 to Tool29 take
  // places 10 to 29. The last job is therefore for Tool29, and folder jobs follow app jobs.
  EXPECT_EQ(reply.icon_jobs.back(), (scanner::IconRequest{reply.result.folders[29].key, "C:\\Tool29", 0}));
  EXPECT_FALSE(reply.result.folders[30].icon);
  EXPECT_FALSE(reply.result.indexing);
}

// The key is built from the lower-cased path, so "C:\Tools" and "c:\tools" collide. The first
// keeps the plain key and later ones get |2 and |3, with one count running across apps and
// folders.
TEST(GlobalSearch, KeysAreUniqueWithinOneReply) {
  Indexed indexed;
  indexed.fill({app("Tools", "C:\\Tools"), app("Tools Too", "c:\\tools")}, {{"tools", "C:\\Tools"}});
  const auto reply = search_global_body(indexed.search, "tools", "C:\\data\\icons");
  ASSERT_EQ(reply.result.apps.size(), 2u);
  ASSERT_EQ(reply.result.folders.size(), 1u);
  EXPECT_EQ(reply.result.apps[0].key, "search|c:\\tools");
  EXPECT_EQ(reply.result.apps[1].key, "search|c:\\tools|2");
  EXPECT_EQ(reply.result.folders[0].key, "search|c:\\tools|3");
  ASSERT_EQ(reply.icon_jobs.size(), 3u);
  // The job carries the numbered key of its hit, so a finished icon can be matched to the right
  // row even when paths are equal.
  EXPECT_EQ(reply.icon_jobs[2].key, "search|c:\\tools|3");
}

TEST(GlobalSearch, ABlankQueryTouchesNeitherIndex) {
  Indexed indexed;
  // The last query is an ideographic space and a tab, which must count as blank just like ordinary
  // spaces.
  for (const auto* query : {"", "   ", "\u3000\t"}) {
    const auto reply = search_global_body(indexed.search, query, "C:\\data\\icons");
    EXPECT_TRUE(reply.result.apps.empty() && reply.result.folders.empty());
    EXPECT_FALSE(reply.result.indexing);
  }
  EXPECT_EQ(indexed.threads.starts, 0);
  EXPECT_FALSE(indexed.search.with_index([](const SearchIndex& index) { return index.apps_built.has_value(); }));
}

TEST(GlobalSearch, OddQueriesGetAnOrdinaryAnswer) {
  Indexed indexed;
  indexed.fill({app("Caf\xc3\xa9", "C:\\cafe.exe")}, {{"caf\xc3\xa9", "C:\\Caf\xc3\xa9"}});
  struct Case {
    std::string query;
    std::size_t apps;
  };
  const Case cases[] = {
      {"CAF\xc3\x89", 1},                // full lower-casing on both sides
      {"caf\xff", 0},                    // invalid UTF-8 is matched as U+FFFD, which nothing holds
      {std::string(200'000, 'x'), 0},    // longer than every name
      {"caf \xe3\x80\x80 \xc3\xa9", 1},  // terms split at any White_Space
  };
  for (const auto& c : cases) {
    const auto reply = search_global_body(indexed.search, c.query, "C:\\data\\icons");
    EXPECT_EQ(reply.result.apps.size(), c.apps) << c.query.substr(0, 20);
    // The folder has the same name as the app, so one expected count serves both lists.
    EXPECT_EQ(reply.result.folders.size(), c.apps) << c.query.substr(0, 20);
  }
}

TEST(GlobalSearch, ReportsIndexingOnlyUntilTheFirstWalkHasStored) {
  Indexed indexed;
  testing::make_folders(indexed.world, {"C:\\Projects\\Orbit"});
  const auto search = [&] { return search_global_body(indexed.search, "orbit", "C:\\data\\icons").result; };
  // Nothing was filled in, so this first search starts the walk. Its body is still held, and the
  // reply has no folder list to draw on.
  EXPECT_TRUE(search().indexing);
  ASSERT_EQ(indexed.threads.starts, 1);
  indexed.threads.run_all();
  const auto walked = search();
  EXPECT_FALSE(walked.indexing);
  ASSERT_EQ(walked.folders.size(), 1u);

  // A renewal that is still running answers from the list it replaces, and is not "indexing".
  std::filesystem::remove_all(indexed.world.host("C:\\Projects"));
  // One second past the 900 seconds for which a walk's result is kept.
  indexed.clock.advance(901s);
  const auto renewing = search();
  EXPECT_EQ(indexed.threads.starts, 2);
  EXPECT_FALSE(renewing.indexing);
  EXPECT_EQ(renewing.folders.size(), 1u);
  // The renewed list replaces the old one as a whole, so the folder removed from disk disappears
  // from the hits.
  indexed.threads.run_all();
  EXPECT_TRUE(search().folders.empty());
}

TEST(GlobalSearch, WritesHitsWithTheirKeysInOrder) {
  SearchResult result;
  result.apps.push_back({"search|c:\\a", "A", "C:\\a", "app", "C:\\a", std::nullopt, "C:\\i.png"});
  // The comparison is on the serialized text, so it fixes the order of the fields too. A missing
  // reveal path is written as null rather than left out, and an empty list as [].
  const auto json = search_result_json(result);
  EXPECT_EQ(boost::json::serialize(json),
            R"({"apps":[{"key":"search|c:\\a","name":"A","path":"C:\\a","kind":"app","target":"C:\\a",)"
            R"("reveal":null,"icon":"C:\\i.png"}],"folders":[],"indexing":false})");
}

}  // namespace
}  // namespace orivane::search
