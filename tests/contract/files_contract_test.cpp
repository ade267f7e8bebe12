#include <gtest/gtest.h>

#include <algorithm>
#include <thread>

#include "contract/contract_world.hpp"
#include "core/text.hpp"
#include "core/winpath.hpp"
#include "platform/types.hpp"

namespace orivane::contract {
namespace {

using platform::ExistingTarget;
namespace error_code = platform::error_code;

std::vector<std::string> names_in(platform::Files& files, const std::string& folder) {
  std::vector<std::string> names;
  const auto entries = files.list(folder);
  if (!entries) return {entries.error().message};
  for (const auto& entry : entries.value()) names.push_back(entry.name);
  std::sort(names.begin(), names.end());
  return names;
}

TEST(FilesContract, ListsEntriesWithAttributesSizesAndTimes) {
  ContractWorld world;
  auto& files = world.platform().files;
  ASSERT_TRUE(files.write_file(world.in_scratch("Readme.TXT"), "hello"));
  ASSERT_TRUE(files.create_folder(world.in_scratch("Games")));
  ASSERT_TRUE(files.write_file(world.in_scratch("desktop.ini"), "[x]"));
  ASSERT_TRUE(files.set_attributes(world.in_scratch("DESKTOP.INI"),
                                   platform::file_attribute::hidden | platform::file_attribute::system));
  auto entries = files.list(world.scratch());
  ASSERT_TRUE(entries) << entries.error().message;
  ASSERT_EQ(entries->size(), 3u);
  for (const auto& entry : *entries) {
    if (entry.name == "Readme.TXT") {
      EXPECT_EQ(entry.size, 5u);
      EXPECT_FALSE(entry.is_directory());
      EXPECT_GT(entry.last_write.time_since_epoch().count(), 0);
    } else if (entry.name == "Games") {
      EXPECT_TRUE(entry.is_real_directory());
    } else {
      EXPECT_EQ(entry.name, "desktop.ini");
      EXPECT_NE(entry.attributes & platform::file_attribute::hidden, 0u);
      EXPECT_NE(entry.attributes & platform::file_attribute::system, 0u);
    }
  }
  auto info = files.info(world.in_scratch("readme.txt"));
  ASSERT_TRUE(info) << info.error().message;
  EXPECT_EQ(info->size, 5u);
}

TEST(FilesContract, ListingNamesGivesTheSameEntriesAndKinds) {
  ContractWorld world;
  auto& files = world.platform().files;
  ASSERT_TRUE(files.write_file(world.in_scratch("Readme.TXT"), "hello"));
  ASSERT_TRUE(files.create_folder(world.in_scratch("Games\\Inner")));
  ASSERT_TRUE(files.create_folder(world.in_scratch("Secret")));
  ASSERT_TRUE(files.set_attributes(world.in_scratch("secret"), platform::file_attribute::hidden));
  const auto kinds = [](const std::vector<platform::FileInfo>& entries) {
    std::vector<std::pair<std::string, std::uint32_t>> out;
    constexpr std::uint32_t kind_bits = platform::file_attribute::directory | platform::file_attribute::hidden |
                                        platform::file_attribute::system | platform::file_attribute::reparse_point;
    for (const auto& entry : entries) out.emplace_back(entry.name, entry.attributes & kind_bits);
    std::sort(out.begin(), out.end());
    return out;
  };
  // The folder as stored, another letter case, and a trailing separator all name the same entries.
  for (const auto& folder : {world.scratch(), core::to_lower(world.scratch()), world.scratch() + "\\"}) {
    auto full = files.list(world.scratch());
    auto names = files.list_names(folder);
    ASSERT_TRUE(full && names) << folder;
    EXPECT_EQ(kinds(*names), kinds(*full)) << folder;
  }
  auto inner = files.list_names(world.in_scratch("GAMES"));
  ASSERT_TRUE(inner) << inner.error().message;
  ASSERT_EQ(inner->size(), 1u);
  EXPECT_TRUE((*inner)[0].is_real_directory());
  EXPECT_FALSE(files.list_names(world.in_scratch("missing")));
}

TEST(FilesContract, FindsNamesWhateverTheirCaseAndKeepsTheStoredCase) {
  ContractWorld world;
  auto& files = world.platform().files;
  ASSERT_TRUE(files.create_folder(world.in_scratch("Notes")));
  ASSERT_TRUE(files.write_file(world.in_scratch("Notes\\Plan.md"), "plan"));
  EXPECT_TRUE(files.exists(world.in_scratch("NOTES\\plan.MD")));
  auto read = files.read_file(world.in_scratch("notes/PLAN.md"));
  ASSERT_TRUE(read) << read.error().message;
  EXPECT_EQ(*read, "plan");
  ASSERT_TRUE(files.write_file(world.in_scratch("notes\\PLAN.md"), "new"));
  EXPECT_EQ(names_in(files, world.in_scratch("Notes")), std::vector<std::string>{"Plan.md"});
  auto canonical = files.canonical(world.in_scratch("NOTES\\plan.md"));
  ASSERT_TRUE(canonical) << canonical.error().message;
  EXPECT_TRUE(canonical->ends_with("Notes\\Plan.md")) << *canonical;
}

TEST(FilesContract, NoReplaceRenameOntoAnExistingNameFailsAndTouchesNothing) {
  ContractWorld world;
  auto& files = world.platform().files;
  ASSERT_TRUE(files.write_file(world.in_scratch("a.txt"), "A"));
  ASSERT_TRUE(files.write_file(world.in_scratch("B.txt"), "B"));
  auto renamed = files.rename(world.in_scratch("a.txt"), world.in_scratch("b.TXT"), ExistingTarget::fail);
  ASSERT_FALSE(renamed);
  EXPECT_EQ(renamed.error().code, error_code::already_exists) << renamed.error().message;
  EXPECT_EQ(*files.read_file(world.in_scratch("a.txt")), "A");
  EXPECT_EQ(*files.read_file(world.in_scratch("B.txt")), "B");
  ASSERT_TRUE(files.rename(world.in_scratch("a.txt"), world.in_scratch("b.TXT"), ExistingTarget::replace));
  EXPECT_FALSE(files.exists(world.in_scratch("a.txt")));
  EXPECT_EQ(*files.read_file(world.in_scratch("B.txt")), "A");
}

TEST(FilesContract, RenameThatOnlyChangesCaseSucceedsInBothModes) {
  ContractWorld world;
  auto& files = world.platform().files;
  ASSERT_TRUE(files.write_file(world.in_scratch("Readme.txt"), "r"));
  auto first = files.rename(world.in_scratch("Readme.txt"), world.in_scratch("README.TXT"), ExistingTarget::fail);
  ASSERT_TRUE(first) << first.error().message;
  auto second = files.rename(world.in_scratch("readme.txt"), world.in_scratch("ReadMe.txt"), ExistingTarget::replace);
  ASSERT_TRUE(second) << second.error().message;
  CONTRACT_REQUIRE(Capability::case_only_rename);
  EXPECT_EQ(names_in(files, world.scratch()), std::vector<std::string>{"ReadMe.txt"});
}

TEST(FilesContract, AtomicWriteReplacesThroughTheTwinAndLeavesNoTwin) {
  ContractWorld world;
  auto& files = world.platform().files;
  const std::string config = world.in_scratch("config.json");
  ASSERT_TRUE(files.write_file_atomic(config, "{\"version\":3}", "config.json.tmp"));
  ASSERT_TRUE(files.write_file_atomic(config, "{\"version\":4}", ""));
  EXPECT_EQ(*files.read_file(config), "{\"version\":4}");
  EXPECT_EQ(names_in(files, world.scratch()), std::vector<std::string>{"config.json"});
  EXPECT_FALSE(files.write_file_atomic(config, "x", "..\\config.json.tmp"));
  EXPECT_EQ(*files.read_file(config), "{\"version\":4}");
}

TEST(FilesContract, AReplacedFileIsWholeAndLeavesNoTwin) {
  ContractWorld world;
  auto& files = world.platform().files;
  const std::string picture = world.in_scratch("pie-backdrop.png");
  ASSERT_TRUE(files.replace_file(picture, "first"));
  ASSERT_TRUE(files.replace_file(picture, "second picture"));
  EXPECT_EQ(*files.read_file(picture), "second picture");
  EXPECT_EQ(names_in(files, world.scratch()), std::vector<std::string>{"pie-backdrop.png"});
  EXPECT_FALSE(files.replace_file(world.in_scratch("missing\\pie-backdrop.png"), "x"));
  EXPECT_EQ(names_in(files, world.scratch()), std::vector<std::string>{"pie-backdrop.png"});
}

TEST(FilesContract, ConcurrentAtomicWritersLoseNothing) {
  ContractWorld world;
  auto& files = world.platform().files;
  constexpr int writers = 4;
  std::vector<std::thread> threads;
  for (int w = 0; w < writers; ++w) {
    threads.emplace_back([&, w] {
      const std::string name = "file" + std::to_string(w) + ".txt";
      for (int round = 0; round < 20; ++round) {
        ASSERT_TRUE(files.write_file_atomic(world.in_scratch(name), std::to_string(round), name + ".tmp"));
      }
    });
  }
  for (auto& thread : threads) thread.join();
  for (int w = 0; w < writers; ++w) {
    EXPECT_EQ(*files.read_file(world.in_scratch("file" + std::to_string(w) + ".txt")), "19");
  }
  EXPECT_EQ(files.list(world.scratch())->size(), static_cast<std::size_t>(writers));
}

TEST(FilesContract, BadPathsFailWithClearErrorsAndTouchNothing) {
  ContractWorld world;
  auto& files = world.platform().files;
  struct Case {
    std::string path;
    int code;
  };
  const Case cases[] = {
      {"relative\\a.txt", error_code::path_not_found},
      {world.in_scratch("what?.txt"), error_code::invalid_name},
      {world.in_scratch("a<b>.txt"), error_code::invalid_name},
      {world.in_scratch("pipe|name"), error_code::invalid_name},
  };
  for (const auto& c : cases) {
    auto written = files.write_file(c.path, "x");
    ASSERT_FALSE(written) << c.path;
    EXPECT_EQ(written.error().code, c.code) << c.path << ": " << written.error().message;
    EXPECT_FALSE(written.error().message.empty());
  }
  auto missing = files.read_file(world.in_scratch("missing.txt"));
  ASSERT_FALSE(missing);
  EXPECT_EQ(missing.error().code, error_code::file_not_found);
  EXPECT_TRUE(files.list(world.scratch())->empty());
}

TEST(FilesContract, FoldersCopiesAndRemovals) {
  ContractWorld world;
  auto& files = world.platform().files;
  ASSERT_TRUE(files.create_folder(world.in_scratch("a\\b\\c")));
  ASSERT_TRUE(files.create_folder(world.in_scratch("A\\B")));
  ASSERT_TRUE(files.write_file(world.in_scratch("a\\b\\c\\f.txt"), "f"));
  ASSERT_TRUE(files.copy_file(world.in_scratch("a\\b\\c\\f.txt"), world.in_scratch("g.txt"), ExistingTarget::fail));
  auto again = files.copy_file(world.in_scratch("a\\b\\c\\f.txt"), world.in_scratch("G.TXT"), ExistingTarget::fail);
  ASSERT_FALSE(again);
  EXPECT_EQ(again.error().code, error_code::already_exists);
  EXPECT_FALSE(files.remove_folder(world.in_scratch("a\\b\\c")));  // not empty
  ASSERT_TRUE(files.remove_file(world.in_scratch("a\\b\\c\\F.TXT")));
  ASSERT_TRUE(files.remove_folder(world.in_scratch("a\\b\\c")));
  EXPECT_FALSE(files.exists(world.in_scratch("a\\b\\c")));
}

// Desktops nest deep, and a synchronised company folder adds its own long names: a path past 260 characters is a
// path like any other.
TEST(FilesContract, AFolderPathPastTheClassicLimitIsMadeListedReadRenamedAndRemoved) {
  ContractWorld world;
  auto& files = world.platform().files;
  std::string folder = world.scratch();
  std::vector<std::string> folders;
  for (int depth = 0; folder.size() <= 300; ++depth) {
    folder = core::winpath::join(folder, std::string(60, static_cast<char>('a' + depth)));
    folders.push_back(folder);
  }
  ASSERT_TRUE(files.create_folder(folder)) << folder.size();
  const std::string file = core::winpath::join(folder, "Notes.txt");
  ASSERT_TRUE(files.write_file(file, "deep"));
  ASSERT_TRUE(files.write_file_atomic(core::winpath::join(folder, "config.json"), "{}", ""));
  EXPECT_EQ(names_in(files, folder), (std::vector<std::string>{"Notes.txt", "config.json"}));
  auto read = files.read_file(file);
  ASSERT_TRUE(read) << read.error().message;
  EXPECT_EQ(*read, "deep");
  auto info = files.info(file);
  ASSERT_TRUE(info) << info.error().message;
  EXPECT_EQ(info->size, 4u);
  const std::string renamed = core::winpath::join(folder, "Renamed notes.txt");
  ASSERT_TRUE(files.rename(file, renamed, ExistingTarget::fail));
  EXPECT_FALSE(files.exists(file));
  EXPECT_TRUE(files.exists(renamed));
  ASSERT_TRUE(files.remove_file(renamed));
  ASSERT_TRUE(files.remove_file(core::winpath::join(folder, "config.json")));
  for (auto at = folders.rbegin(); at != folders.rend(); ++at) ASSERT_TRUE(files.remove_folder(*at)) << *at;
  EXPECT_TRUE(files.list(world.scratch())->empty());
}

TEST(FilesContract, RecycleTakesTheEntryAway) {
  CONTRACT_REQUIRE(Capability::recycle_bin);
  ContractWorld world;
  auto& files = world.platform().files;
  ASSERT_TRUE(files.write_file(world.in_scratch("old.txt"), "keep me"));
  auto recycled = files.recycle(world.in_scratch("OLD.txt"));
  ASSERT_TRUE(recycled) << recycled.error().message;
  EXPECT_FALSE(files.exists(world.in_scratch("old.txt")));
  EXPECT_FALSE(files.recycle(world.in_scratch("old.txt")));
}

// `goes` (a recycle, a delete) tried on a file another program holds open without letting it be deleted: refused as
// in use, in the system's terms, the file kept whole; once let go, it goes.
template <typename Goes>
void expect_kept_while_held_open(ContractWorld& world, Goes goes) {
  auto& files = world.platform().files;
  const auto path = world.in_scratch("open.txt");
  ASSERT_TRUE(files.write_file(path, "keep me"));
  {
    const auto held = world.hold_open(path);
    ASSERT_TRUE(held);
    auto gone = goes(path);
    ASSERT_FALSE(gone);
    EXPECT_EQ(gone.error().code, platform::error_code::sharing_violation) << gone.error().message;
    const auto kept = files.read_file(path);
    EXPECT_TRUE(kept && *kept == "keep me");
  }
  auto gone = goes(path);
  EXPECT_TRUE(gone) << gone.error().message;
}

// A file another program holds open stays where it was, and the failure says why in the system's terms: it was
// told as the person's own cancellation.
TEST(FilesContract, RecycleKeepsAFileHeldOpenAndSaysItIsInUse) {
  CONTRACT_REQUIRE(Capability::recycle_bin);
  ContractWorld world;
  expect_kept_while_held_open(world, [&](const std::string& path) { return world.platform().files.recycle(path); });
}

// As Windows refuses it: a delete of a file another program holds open without letting it be deleted.
TEST(FilesContract, AFileHeldOpenIsNotDeleted) {
  ContractWorld world;
  expect_kept_while_held_open(world, [&](const std::string& path) { return world.platform().files.remove_file(path); });
}

}  // namespace
}  // namespace orivane::contract
