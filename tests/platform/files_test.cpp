#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>

#include "platform/types.hpp"
#include "support/sim_world.hpp"

namespace orivane::platform {
namespace {

using testing::SimWorld;

const std::string desktop_folder = SimWorld::desktop;

std::string path_on_desktop(std::string_view name) { return desktop_folder + "\\" + std::string(name); }

const FileInfo* find_entry(const std::vector<FileInfo>& entries, std::string_view name) {
  const auto found = std::find_if(entries.begin(), entries.end(), [&](const FileInfo& e) { return e.name == name; });
  return found == entries.end() ? nullptr : &*found;
}

// A folder of the host beside the world's drives, holding "secret.txt", for links that lead out of a drive.
std::filesystem::path put_secret_outside_the_drives(const SimWorld& sim) {
  const auto outside = sim.root() / "outside";
  std::filesystem::create_directories(outside);
  std::ofstream(outside / "secret.txt") << "secret";
  return outside;
}

TEST(Files, ListsEntriesWithAttributesFromTheWorld) {
  SimWorld sim;
  auto& files = sim.platform().files;
  sim.put(path_on_desktop("Readme.TXT"), "hello");
  sim.put(path_on_desktop(".gitignore"), "x");
  sim.put(path_on_desktop("desktop.ini"), "[.ShellClassInfo]");
  std::filesystem::create_directories(sim.host(path_on_desktop("Games")));
  std::filesystem::create_directory_symlink(sim.host(path_on_desktop("Games")), sim.host(path_on_desktop("GamesLink")));
  ASSERT_TRUE(files.set_attributes(path_on_desktop("DESKTOP.INI"), file_attribute::hidden | file_attribute::system));

  auto entries = files.list(desktop_folder);
  ASSERT_TRUE(entries) << entries.error().message;
  ASSERT_EQ(entries->size(), 5u);
  const auto* readme = find_entry(*entries, "Readme.TXT");
  ASSERT_NE(readme, nullptr);
  EXPECT_EQ(readme->size, 5u);
  EXPECT_FALSE(readme->is_directory());
  EXPECT_GT(readme->last_write.time_since_epoch().count(), 0);
  // Dot-files are ordinary on Windows.
  EXPECT_EQ(find_entry(*entries, ".gitignore")->attributes & file_attribute::hidden, 0u);
  EXPECT_EQ(find_entry(*entries, "desktop.ini")->attributes & (file_attribute::hidden | file_attribute::system),
            file_attribute::hidden | file_attribute::system);
  EXPECT_TRUE(find_entry(*entries, "Games")->is_real_directory());
  const auto* link = find_entry(*entries, "GamesLink");
  EXPECT_TRUE(link->is_directory());
  EXPECT_FALSE(link->is_real_directory());
  EXPECT_EQ(link->reparse_tag, reparse_tag::symlink);
}

TEST(Files, FindsNamesWhateverTheirCase) {
  SimWorld sim;
  auto& files = sim.platform().files;
  sim.put(path_on_desktop("Notes\\Plan.md"), "plan");
  EXPECT_TRUE(files.exists("c:\\users\\USER\\desktop\\notes\\PLAN.MD"));
  auto read = files.read_file("C:/Users/user/Desktop/NOTES/plan.md");
  ASSERT_TRUE(read);
  EXPECT_EQ(*read, "plan");
  auto canonical = files.canonical("c:\\USERS\\user\\desktop\\notes\\plan.md");
  ASSERT_TRUE(canonical);
  EXPECT_EQ(*canonical, path_on_desktop("Notes\\Plan.md"));
  // Writing to an existing name in another case keeps the stored name.
  ASSERT_TRUE(files.write_file(path_on_desktop("notes\\PLAN.md"), "new"));
  EXPECT_EQ(std::filesystem::directory_iterator(sim.host(path_on_desktop("Notes")))->path().filename(), "Plan.md");
}

// Fault guarded: folders remembered during a read batch led to their old names after a rename or removal.
TEST(Files, AReadBatchFollowsFoldersRenamedOrRemovedMeanwhile) {
  SimWorld sim;
  auto& files = sim.platform().files;
  sim.put(path_on_desktop("Notes\\plan.md"), "plan");
  sim.put(path_on_desktop("Other\\plan.md"), "other");
  const auto read = [&files](std::string_view path) {
    auto bytes = files.read_file(path);
    return bytes ? *bytes : "failed: " + bytes.error().message;
  };
  const ReadBatch batch(files);
  EXPECT_EQ(read(path_on_desktop("notes\\plan.md")), "plan");
  EXPECT_EQ(read(path_on_desktop("notes\\PLAN.md")), "plan");
  ASSERT_TRUE(files.rename(path_on_desktop("Notes"), path_on_desktop("NOTES"), ExistingTarget::fail));
  EXPECT_EQ(read(path_on_desktop("notes\\plan.md")), "plan");
  const auto canonical = files.canonical(path_on_desktop("notes\\plan.md"));
  EXPECT_EQ(canonical ? *canonical : "", path_on_desktop("NOTES\\plan.md"));
  EXPECT_TRUE(files.exists(path_on_desktop("other\\plan.md")));
  ASSERT_TRUE(files.remove_file(path_on_desktop("Other\\plan.md")));
  ASSERT_TRUE(files.remove_folder(path_on_desktop("Other")));
  ASSERT_TRUE(files.create_folder(path_on_desktop("OTHER")));
  sim.put(path_on_desktop("OTHER\\plan.md"), "again");
  EXPECT_EQ(read(path_on_desktop("other\\plan.md")), "again");
}

// Fault guarded: a folder held open by a read batch kept serving reads after it was renamed away or replaced.
TEST(Files, AFolderListedInAReadBatchIsReadAsItIsNow) {
  SimWorld sim;
  auto& files = sim.platform().files;
  const std::string plan = path_on_desktop("Notes\\plan.md");
  sim.put(plan, "first");
  const auto read = [&files](std::string_view path) {
    auto bytes = files.read_file(path);
    return bytes ? *bytes : "failed: " + bytes.error().message;
  };
  {
    const ReadBatch batch(files);
    ASSERT_TRUE(files.list(path_on_desktop("Notes")));
    EXPECT_EQ(read(plan), "first");
    ASSERT_TRUE(files.rename(path_on_desktop("Notes"), path_on_desktop("Old"), ExistingTarget::fail));
    EXPECT_FALSE(files.read_file(plan));
    EXPECT_FALSE(files.exists(plan));
    ASSERT_TRUE(files.create_folder(path_on_desktop("Notes")));
    ASSERT_TRUE(files.write_file(plan, "second"));
    EXPECT_EQ(read(plan), "second");
    ASSERT_TRUE(files.list(path_on_desktop("Notes")));
  }
  // Once the batch is over, the folder is looked for again, even when replaced behind the service's back.
  std::filesystem::rename(sim.host(path_on_desktop("Notes")), sim.host(path_on_desktop("Older")));
  sim.put(plan, "third");
  EXPECT_EQ(read(plan), "third");
}

// Fault guarded: reads through a folder listed in a read batch answered otherwise than reads outside one.
TEST(Files, ReadsInAListedFolderAnswerAsReadsOutsideABatch) {
  SimWorld sim;
  auto& files = sim.platform().files;
  const auto outside = put_secret_outside_the_drives(sim);
  sim.put(path_on_desktop("Plan.md"), "plan");
  sim.put(path_on_desktop("Inner\\a.txt"), "a");
  std::filesystem::create_symlink(outside / "secret.txt", sim.host(path_on_desktop("secret link.txt")));
  std::filesystem::create_symlink(sim.host(path_on_desktop("Plan.md")), sim.host(path_on_desktop("plan link.md")));
  std::ofstream(sim.host(desktop_folder) / "odd?.txt") << "a name Windows refuses";
  const std::vector<std::string> paths = {
      path_on_desktop("Plan.md"),      path_on_desktop("PLAN.MD"),         path_on_desktop("secret link.txt"),
      path_on_desktop("plan link.md"), path_on_desktop("Inner"),           path_on_desktop("missing.txt"),
      path_on_desktop("odd?.txt"),     path_on_desktop(".\\Plan.md"),      path_on_desktop("Inner\\..\\Plan.md"),
      desktop_folder + "\\",           "c:\\users\\user\\DESKTOP\\Plan.md"};
  sim.edit([](boost::json::object& state) {
    state["versions"] = boost::json::object{
        {"c:\\users\\user\\desktop\\plan.md",
         boost::json::object{
             {"translations", boost::json::array{boost::json::value(boost::json::array{1033, 1200})}}}}};
  });
  auto& shell = sim.platform().shell;
  const auto answer = [&files, &shell](const std::string& path) {
    auto bytes = files.read_file(path);
    auto version = shell.version_resource(path);
    return (bytes ? "read: " + *bytes : "failed: " + std::to_string(static_cast<int>(bytes.error().code))) +
           (version ? ", versioned" : ", version failed: " + std::to_string(static_cast<int>(version.error().code)));
  };
  std::vector<std::string> unbatched;
  for (const auto& path : paths) unbatched.push_back(answer(path));
  const ReadBatch batch(files);
  ASSERT_TRUE(files.list(desktop_folder));
  ASSERT_TRUE(files.list("C:\\users\\user\\DESKTOP"));
  for (std::size_t i = 0; i < paths.size(); ++i) EXPECT_EQ(answer(paths[i]), unbatched[i]) << paths[i];
  EXPECT_EQ(unbatched[0], "read: plan, versioned");
  EXPECT_FALSE(unbatched[2].starts_with("read: secret"));
}

// Fault guarded: a read batch held a descriptor for every folder it listed, and a desktop of many folders ran the
// process out of descriptors.
TEST(Files, AReadBatchListingManyFoldersHoldsFewDescriptors) {
  SimWorld sim;
  auto& files = sim.platform().files;
  constexpr int folder_count = 100;
  for (int i = 0; i < folder_count; ++i) sim.put(path_on_desktop("Folder " + std::to_string(i) + "\\a.txt"), "a");
  const auto open_descriptors = [] {
    return std::distance(std::filesystem::directory_iterator("/proc/self/fd"), std::filesystem::directory_iterator());
  };
  const auto before = open_descriptors();
  const ReadBatch batch(files);
  ASSERT_TRUE(files.list(desktop_folder));
  for (int i = 0; i < folder_count; ++i) {
    const std::string folder = path_on_desktop("Folder " + std::to_string(i));
    ASSERT_TRUE(files.list(folder));
    const auto read = files.read_file(folder + "\\a.txt");
    EXPECT_EQ(read ? *read : "failed", "a") << folder;
  }
  EXPECT_LT(open_descriptors() - before, folder_count / 2);
}

TEST(Files, RenameThatOnlyChangesCaseSucceedsInBothModes) {
  SimWorld sim;
  auto& files = sim.platform().files;
  sim.put(path_on_desktop("Readme.txt"), "r");
  ASSERT_TRUE(files.rename(path_on_desktop("Readme.txt"), path_on_desktop("README.TXT"), ExistingTarget::fail));
  auto entries = files.list(desktop_folder);
  ASSERT_TRUE(entries);
  ASSERT_EQ(entries->size(), 1u);
  EXPECT_EQ(entries->front().name, "README.TXT");
  ASSERT_TRUE(files.rename(path_on_desktop("readme.txt"), path_on_desktop("ReadMe.txt"), ExistingTarget::replace));
  EXPECT_EQ(files.list(desktop_folder)->front().name, "ReadMe.txt");
}

TEST(Files, NoReplaceRenameOntoAnExistingNameFailsAndTouchesNothing) {
  SimWorld sim;
  auto& files = sim.platform().files;
  sim.put(path_on_desktop("a.txt"), "A");
  sim.put(path_on_desktop("B.txt"), "B");
  auto renamed = files.rename(path_on_desktop("a.txt"), path_on_desktop("b.TXT"), ExistingTarget::fail);
  ASSERT_FALSE(renamed);
  EXPECT_EQ(renamed.error().code, error_code::already_exists);
  EXPECT_FALSE(renamed.error().message.empty());
  EXPECT_EQ(*files.read_file(path_on_desktop("a.txt")), "A");
  EXPECT_EQ(*files.read_file(path_on_desktop("B.txt")), "B");

  ASSERT_TRUE(files.rename(path_on_desktop("a.txt"), path_on_desktop("b.TXT"), ExistingTarget::replace));
  EXPECT_FALSE(files.exists(path_on_desktop("a.txt")));
  EXPECT_EQ(*files.read_file(path_on_desktop("B.txt")), "A");
}

TEST(Files, AtomicWriteGoesThroughTheNamedTwin) {
  SimWorld sim;
  auto& files = sim.platform().files;
  const std::string config = "C:\\Users\\user\\AppData\\Local\\com.orivane.app\\config.json";
  ASSERT_TRUE(files.create_folder("C:\\Users\\user\\AppData\\Local\\com.orivane.app"));
  ASSERT_TRUE(files.write_file_atomic(config, "{\"version\":3}", "config.json.tmp"));
  ASSERT_TRUE(files.write_file_atomic(config, "{\"version\":4}", "config.json.tmp"));
  EXPECT_EQ(*files.read_file(config), "{\"version\":4}");
  EXPECT_FALSE(files.exists("C:\\Users\\user\\AppData\\Local\\com.orivane.app\\config.json.tmp"));
  // A twin elsewhere than beside the file is refused.
  auto elsewhere = files.write_file_atomic(config, "x", "..\\config.json.tmp");
  EXPECT_FALSE(elsewhere);
  EXPECT_EQ(*files.read_file(config), "{\"version\":4}");
}

TEST(Files, BadPathsFailWithClearErrorsAndTouchNothing) {
  SimWorld sim;
  auto& files = sim.platform().files;
  struct Case {
    std::string path;
    int code;
  };
  const Case cases[] = {
      {"Q:\\nowhere\\a.txt", error_code::path_not_found},
      {"relative\\a.txt", error_code::path_not_found},
      {"\\\\server\\share\\a.txt", error_code::path_not_found},
      {path_on_desktop("what?.txt"), error_code::invalid_name},
      {path_on_desktop("a<b>.txt"), error_code::invalid_name},
      {path_on_desktop("pipe|name"), error_code::invalid_name},
  };
  for (const auto& c : cases) {
    auto written = files.write_file(c.path, "x");
    ASSERT_FALSE(written) << c.path;
    EXPECT_EQ(written.error().code, c.code) << c.path;
    EXPECT_FALSE(written.error().message.empty()) << c.path;
    EXPECT_FALSE(files.create_folder(c.path)) << c.path;
  }
  EXPECT_TRUE(std::filesystem::is_empty(sim.host(desktop_folder)));
}

TEST(Files, LinksNeverLeadOutOfTheirDrive) {
  SimWorld sim;
  auto& files = sim.platform().files;
  const auto outside = put_secret_outside_the_drives(sim);
  std::filesystem::create_directory_symlink(outside, sim.host(path_on_desktop("escape")));
  std::filesystem::create_directories(sim.host(path_on_desktop("inner")));
  std::filesystem::create_directory_symlink(sim.host(path_on_desktop("inner")), sim.host(path_on_desktop("within")));

  auto read = files.read_file(path_on_desktop("escape\\secret.txt"));
  ASSERT_FALSE(read);
  EXPECT_EQ(read.error().code, error_code::cant_resolve_filename);
  EXPECT_FALSE(files.list(path_on_desktop("escape")));
  // Found ignoring case, or as the last component, a link is still followed to where it leads.
  std::filesystem::create_symlink(outside / "secret.txt", sim.host(path_on_desktop("secret link.txt")));
  for (const char* name : {"ESCAPE\\secret.txt", "secret link.txt", "Secret Link.TXT"}) {
    const auto escaped = files.read_file(path_on_desktop(name));
    ASSERT_FALSE(escaped) << name;
    EXPECT_EQ(escaped.error().code, error_code::cant_resolve_filename) << name;
  }
  EXPECT_FALSE(files.write_file(path_on_desktop("escape\\new.txt"), "x"));
  EXPECT_FALSE(std::filesystem::exists(outside / "new.txt"));
  // A link that stays on its drive is followed.
  ASSERT_TRUE(files.write_file(path_on_desktop("within\\a.txt"), "a"));
  EXPECT_EQ(*files.read_file(path_on_desktop("inner\\a.txt")), "a");
  // The link itself can still be described and recycled.
  EXPECT_TRUE(files.info(path_on_desktop("escape")));
  ASSERT_TRUE(files.recycle(path_on_desktop("escape")));
  EXPECT_TRUE(std::filesystem::exists(outside / "secret.txt"));
}

TEST(Files, StoredAttributesFollowTheirEntryAndWhatItHolds) {
  SimWorld sim;
  auto& files = sim.platform().files;
  sim.put(path_on_desktop("Box\\inner.txt"), "x");
  sim.put(path_on_desktop("Boxes.txt"), "a neighbour whose name only begins the same");
  ASSERT_TRUE(files.set_attributes(path_on_desktop("box"), file_attribute::hidden));
  ASSERT_TRUE(files.set_attributes(path_on_desktop("Box\\INNER.txt"), file_attribute::read_only));
  ASSERT_TRUE(files.set_attributes(path_on_desktop("Boxes.txt"), file_attribute::system | file_attribute::hidden));
  const auto bits = [&](std::string_view path) { return files.info(path)->attributes & ~file_attribute::archive; };

  ASSERT_TRUE(files.rename(path_on_desktop("Box"), path_on_desktop("Crate"), ExistingTarget::fail));
  EXPECT_EQ(bits(path_on_desktop("Crate")), file_attribute::directory | file_attribute::hidden);
  auto inner = files.list(path_on_desktop("Crate"));
  ASSERT_TRUE(inner) << inner.error().message;
  ASSERT_EQ(inner->size(), 1u);
  EXPECT_EQ((*inner)[0].attributes, file_attribute::archive | file_attribute::read_only);
  EXPECT_EQ(bits(path_on_desktop("Boxes.txt")), file_attribute::hidden | file_attribute::system);
  // The store names the words in their fixed order, under the lower-case paths.
  const std::string crate = "c:\\users\\user\\desktop\\crate";
  EXPECT_EQ(boost::json::serialize(sim.state().at("attributes")),
            boost::json::serialize(
                boost::json::object{{"c:\\users\\user\\desktop\\boxes.txt", boost::json::array{"hidden", "system"}},
                                    {crate, boost::json::array{"hidden"}},
                                    {crate + "\\inner.txt", boost::json::array{"readonly"}}}));

  // Clearing an entry's bits and removing an entry both leave nothing behind for a later one of that name.
  ASSERT_TRUE(files.set_attributes(path_on_desktop("Crate"), 0));
  ASSERT_TRUE(files.remove_file(path_on_desktop("Crate\\inner.txt")));
  sim.put(path_on_desktop("Crate\\inner.txt"), "new");
  EXPECT_EQ(bits(path_on_desktop("Crate")), file_attribute::directory);
  EXPECT_EQ(bits(path_on_desktop("Crate\\inner.txt")), 0u);
}

TEST(Files, RecycleMovesIntoTheWorldsBinAndRecordsIt) {
  SimWorld sim;
  auto& files = sim.platform().files;
  sim.put(path_on_desktop("old.txt"), "keep me");
  ASSERT_TRUE(files.set_attributes(path_on_desktop("old.txt"), file_attribute::hidden));
  ASSERT_TRUE(files.recycle(path_on_desktop("OLD.txt")));
  EXPECT_FALSE(files.exists(path_on_desktop("old.txt")));
  const auto state = sim.state();
  const auto& bin = state.at("recycle_bin").as_array();
  ASSERT_EQ(bin.size(), 1u);
  EXPECT_EQ(bin[0].at("original").as_string(), path_on_desktop("old.txt"));
  std::ifstream stored(sim.root() / std::string(bin[0].at("stored").as_string()));
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(stored), {}), "keep me");
  // The attributes went with the entry.
  EXPECT_TRUE(sim.state().at("attributes").as_object().empty());
  EXPECT_FALSE(files.recycle(path_on_desktop("old.txt")));
}

TEST(Files, FoldersCopiesAndRemovals) {
  SimWorld sim;
  auto& files = sim.platform().files;
  ASSERT_TRUE(files.create_folder(path_on_desktop("a\\b\\c")));
  ASSERT_TRUE(files.create_folder(path_on_desktop("A\\B")));  // exists already, in another case
  ASSERT_TRUE(files.write_file(path_on_desktop("a\\b\\c\\f.txt"), "f"));
  ASSERT_TRUE(files.copy_file(path_on_desktop("a\\b\\c\\f.txt"), path_on_desktop("g.txt"), ExistingTarget::fail));
  auto again = files.copy_file(path_on_desktop("a\\b\\c\\f.txt"), path_on_desktop("G.TXT"), ExistingTarget::fail);
  ASSERT_FALSE(again);
  EXPECT_EQ(again.error().code, error_code::already_exists);
  EXPECT_EQ(*files.read_file(path_on_desktop("g.txt")), "f");
  EXPECT_FALSE(files.remove_folder(path_on_desktop("a\\b\\c")));  // not empty
  ASSERT_TRUE(files.remove_file(path_on_desktop("a\\b\\c\\F.TXT")));
  ASSERT_TRUE(files.remove_folder(path_on_desktop("a\\b\\c")));
  auto missing = files.read_file(path_on_desktop("a\\b\\c\\f.txt"));
  ASSERT_FALSE(missing);
  EXPECT_EQ(missing.error().code, error_code::file_not_found);
}

TEST(Files, HostPathsFromOutsideLieOnDriveZ) {
  SimWorld sim;
  auto& files = sim.platform().files;
  EXPECT_EQ(files.from_outside("/tmp/d"), "Z:\\tmp\\d");
  EXPECT_EQ(files.from_outside("/"), "Z:\\");
  EXPECT_EQ(files.from_outside("C:\\Users"), "C:\\Users");
  const auto host_file = sim.root() / "outside.txt";
  std::ofstream(host_file) << "z";
  EXPECT_EQ(*files.read_file(files.from_outside(host_file.string())), "z");
}

TEST(Drives, ListsTheDriveTableWithSpace) {
  SimWorld sim;
  sim.edit([](boost::json::object& state) {
    state["drives"].as_array().push_back(
        boost::json::object{{"letter", "E"}, {"folder", "drives/e"}, {"kind", "removable"}, {"label", "USB"}});
  });
  auto again = make_platform({.sim_root = sim.root().string()});  // folders of new drives are made on open
  ASSERT_TRUE(again);
  const auto drives = sim.platform().drives.list();
  ASSERT_EQ(drives.size(), 3u);
  EXPECT_EQ(drives[0].root, "C:\\");
  EXPECT_EQ(drives[0].kind, DriveKind::fixed);
  EXPECT_EQ(drives[1].root, "E:\\");
  EXPECT_EQ(drives[1].kind, DriveKind::removable);
  EXPECT_EQ(drives[1].label, "USB");
  EXPECT_EQ(drives[2].root, "Z:\\");
  EXPECT_EQ(drives[2].kind, DriveKind::other);
  auto space = sim.platform().drives.space("E:\\");
  ASSERT_TRUE(space) << space.error().message;
  EXPECT_GT(space->total, 0u);
  EXPECT_LE(space->free, space->total);
  EXPECT_FALSE(sim.platform().drives.space("Q:\\"));
}

}  // namespace
}  // namespace orivane::platform
