/*
 * Runs the breadth-first folder walk and checks which folders it records, in what order, and what
 * makes it end. fixed_drive_roots turns the drives into starting folders, and build_folder_list
 * asks a FolderLister for the content of each folder it enters. The first test lists a simulated
 * disk; the others pass lambdas that make up their answers and count or time the calls. Time comes
 * from a ManualClock that moves when a lister advances it, so the time budget can run out without
 * any waiting.
 */
#include "search/folder_walk.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <system_error>

#include "core/manual_clock.hpp"
#include "core/stop.hpp"
#include "core/text.hpp"
#include "core/winpath.hpp"
#include "search/search_world.hpp"

namespace orivane::search {
namespace {

using testing::make_folders;
using testing::SimWorld;
namespace json = boost::json;

// The walk over either listing: the full one, or the names-and-kinds one the index is built with, which must
// give the same hidden, system and link kinds.
enum class Listing { full, names };

// The paths keep the order in which the walk found them, because the first test checks that order
// too.
std::vector<std::string> walk(SimWorld& world, const core::Clock& clock, Listing listing) {
  auto& platform = world.platform();
  const FolderLister list = [&](std::string_view folder) {
    return listing == Listing::full ? platform.files.list(folder) : platform.files.list_names(folder);
  };
  std::vector<std::string> paths;
  for (const auto& entry : build_folder_list(list, fixed_drive_roots(platform.drives.list()), clock)) {
    // An entry's name is the last part of its path in lower case: C:\Node_Modules must carry
    // node_modules.
    EXPECT_EQ(entry.name, core::to_lower(core::winpath::file_name(entry.path))) << entry.path;
    paths.push_back(entry.path);
  }
  return paths;
}

// Counts separators, which gives the level below the drive: C:\Users is 1 and C:\Users\me is 2.
int depth_of(const std::string& path) { return static_cast<int>(std::count(path.begin(), path.end(), '\\')); }

TEST(FolderWalk, RecordsAndEntersOnlyOrdinaryFoldersSevenLevelsDeep) {
  SimWorld world;
  // Gives the host folder behind a drive; it must agree with the "folder" values below, which are
  // relative to the world's root.
  const auto drive_folder = [&](std::string_view name) { return (world.root() / "drives" / name).string(); };
  world.edit([&](json::object& state) {
    state["drives"] = json::array{
        json::object{{"letter", "C"}, {"folder", "drives/c"}, {"kind", "fixed"}},
        json::object{{"letter", "D"}, {"folder", "drives/d"}, {"kind", "fixed"}},
        json::object{{"letter", "E"}, {"folder", "drives/e"}, {"kind", "removable"}},
        // The host's root shows up as Z: and may call itself fixed; it is never walked.
        json::object{{"letter", "Z"}, {"folder", "drives/z"}, {"kind", "fixed"}},
    };
    // The keys are in lower case although the folders are made as C:\Hidden and C:\Sys.
    state["attributes"] = json::object{{"c:\\hidden", json::array{"hidden"}}, {"c:\\sys", json::array{"system"}}};
  });
  // Several skipped names differ in case from their usual spelling or lie below the drive's root,
  // so a skip that compared exact names or looked at the root alone would fail. The d1 to d8 chain
  // goes one level past the limit.
  make_folders(world, {"C:\\Users\\me\\Documents", "C:\\Node_Modules\\pkg", "C:\\a\\b\\$Recycle.Bin\\bin",
                       "C:\\a\\b\\WINDOWS\\inner", "C:\\a\\.git\\objects", "C:\\Hidden\\inner", "C:\\Sys\\inner",
                       "C:\\Program Files\\Vendor\\App\\bin", "C:\\Program Files (x86)\\Vendor\\App\\bin",
                       "C:\\d1\\d2\\d3\\d4\\d5\\d6\\d7\\d8"});
  world.put("C:\\a\\notes.txt", "a plain file is passed over");
  std::filesystem::create_directory_symlink(world.host("C:\\Users"), world.host("C:\\Link"));
  // Loop leads back to its own ancestor C:\a. A walk that entered links would list the same
  // folders again under C:\a\b\Loop\b until the depth limit ended it.
  std::filesystem::create_directory_symlink(world.host("C:\\a"), world.host("C:\\a\\b\\Loop"));
  // Under C:\Program Files the walk ends two levels down, at Vendor\App. Here a folder of that
  // name lies inside Tools, and C, three levels below it, must still be listed.
  std::filesystem::create_directories(drive_folder("d") + "/Tools/Program Files/A/B/C");
  std::filesystem::create_directories(drive_folder("e") + "/Stick");
  std::filesystem::create_directories(drive_folder("z") + "/Host");

  core::ManualClock clock;
  for (const auto listing : {Listing::full, Listing::names}) {
    SCOPED_TRACE(listing == Listing::full ? "full listing" : "names listing");
    const auto paths = walk(world, clock, listing);
    // Maps a path to whether the walk must record it. Paths inside skipped folders are listed too,
    // since a folder could be left out of the result and still be entered.
    const std::map<std::string, bool> expected{
        {"C:\\Users\\me\\Documents", true},
        {"C:\\Node_Modules", false},
        {"C:\\Node_Modules\\pkg", false},
        {"C:\\a\\b", true},
        {"C:\\a\\b\\$Recycle.Bin", false},
        {"C:\\a\\b\\$Recycle.Bin\\bin", false},
        {"C:\\a\\b\\WINDOWS", false},
        {"C:\\a\\b\\WINDOWS\\inner", false},
        {"C:\\a\\.git", false},
        {"C:\\a\\notes.txt", false},
        {"C:\\Hidden", false},
        {"C:\\Hidden\\inner", false},
        {"C:\\Sys", false},
        {"C:\\Sys\\inner", false},
        {"C:\\Link", false},
        {"C:\\Link\\me", false},
        {"C:\\a\\b\\Loop", false},
        {"C:\\a\\b\\Loop\\b", false},
        {"C:\\Program Files\\Vendor\\App", true},
        {"C:\\Program Files\\Vendor\\App\\bin", false},
        {"C:\\Program Files (x86)\\Vendor\\App", true},
        {"C:\\Program Files (x86)\\Vendor\\App\\bin", false},
        {"D:\\Tools\\Program Files\\A\\B\\C", true},
        {"E:\\Stick", false},
        {"Z:\\Host", false},
        {"C:\\d1\\d2\\d3\\d4\\d5\\d6\\d7", true},
        {"C:\\d1\\d2\\d3\\d4\\d5\\d6\\d7\\d8", false},
    };
    for (const auto& [path, present] : expected) {
      EXPECT_EQ(std::find(paths.begin(), paths.end(), path) != paths.end(), present) << path;
    }
    // Breadth first over all drives: each level before the next, and within a level the drives in letter order.
    EXPECT_TRUE(std::is_sorted(paths.begin(), paths.end(), [](const auto& a, const auto& b) {
      // The first character is the drive letter. Folders with the same level and drive compare as
      // equal, so their order among themselves is left open.
      return depth_of(a) != depth_of(b) ? depth_of(a) < depth_of(b) : a.front() < b.front();
    }));
  }
}

TEST(FolderWalk, WalksNothingWithoutAFixedDrive) {
  const std::vector<platform::DriveInfo> drives{{"E:\\", platform::DriveKind::removable, ""},
                                                {"Z:\\", platform::DriveKind::other, ""}};
  EXPECT_TRUE(fixed_drive_roots(drives).empty());
  core::ManualClock clock;
  // An empty result could also come from listing empty folders; the count tells that no folder was
  // listed at all.
  int listings = 0;
  const FolderLister list = [&](std::string_view) -> core::Result<std::vector<platform::FileInfo>> {
    ++listings;
    return std::vector<platform::FileInfo>{};
  };
  EXPECT_TRUE(build_folder_list(list, fixed_drive_roots(drives), clock).empty());
  EXPECT_EQ(listings, 0);
}

TEST(FolderWalk, StopsAtExactlyTheCap) {
  // This clock is never advanced, so the time budget cannot end the walk before the cap does.
  core::ManualClock clock;
  // Every folder holds a thousand more, so only the cap ends the walk.
  const FolderLister list = [](std::string_view) -> core::Result<std::vector<platform::FileInfo>> {
    std::vector<platform::FileInfo> entries(1000);
    for (std::size_t i = 0; i < entries.size(); ++i) {
      entries[i].name = "f" + std::to_string(i);
      // Marks the entry as a folder, with neither the hidden nor the system attribute that would
      // get it skipped.
      entries[i].attributes = platform::file_attribute::directory;
    }
    return entries;
  };
  // Equality matters here: a walk that went on adding entries past the cap would return too many.
  EXPECT_EQ(build_folder_list(list, {"C:\\"}, clock).size(), folder_index_cap);
}

TEST(FolderWalk, ChecksTheBudgetAfterEveryFolderEvenWhenListingsFail) {
  core::ManualClock clock;
  int listings = 0;
  const FolderLister list = [&](std::string_view) -> core::Result<std::vector<platform::FileInfo>> {
    ++listings;
    // Each listing costs one second, so the clock shows 40 s after the fortieth folder, which is
    // not yet over the budget, and 41 s after the next, which is.
    clock.advance(std::chrono::seconds(1));
    // A failed listing yields no subfolders but has still used up time, so a walk that went
    // straight on to the next folder without looking at the clock would run through all the roots.
    return core::Error{5, "Access is denied."};
  };
  std::vector<std::string> roots;
  // As no listing succeeds, the roots are all the work there is, and there must be more than 41 of
  // them for the budget to be what ends the walk.
  for (char letter = 'A'; letter <= 'Y'; ++letter) roots.push_back(std::string{letter, ':', '\\'});
  roots.insert(roots.end(), roots.begin(), roots.end());  // 50 folders, more than the budget lasts
  build_folder_list(list, roots, clock);
  // 40 s exactly is still within the budget; the walk ends after the folder that passes it.
  EXPECT_EQ(listings, 41);
}

TEST(FolderWalk, StopsWhenAskedAndKeepsWhatItFound) {
  core::ManualClock clock;
  core::StopSource stop;
  int listings = 0;
  const FolderLister list = [&](std::string_view) -> core::Result<std::vector<platform::FileInfo>> {
    // The request arrives while the second folder is being listed, and that listing still returns
    // its entry.
    if (++listings == 2) stop.request_stop();
    platform::FileInfo folder;
    folder.name = "x";
    folder.attributes = platform::file_attribute::directory;
    return std::vector<platform::FileInfo>{folder};
  };
  EXPECT_EQ(build_folder_list(list, {"C:\\", "D:\\", "E:\\"}, clock, stop.get_token()).size(), 2u);
  EXPECT_EQ(listings, 2);
}

}  // namespace
}  // namespace orivane::search
