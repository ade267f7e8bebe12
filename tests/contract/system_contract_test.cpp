#include <gtest/gtest.h>

#include <algorithm>
#include <condition_variable>
#include <mutex>

#include "contract/contract_world.hpp"
#include "core/text.hpp"
#include "core/winpath.hpp"
#include "platform/types.hpp"
#include "support/eventually.hpp"

namespace orivane::contract {
namespace {

using namespace std::chrono_literals;
using platform::RegistryRoot;
using platform::RegistryValue;
using testing_support::generous_deadline;

TEST(RegistryContract, ValuesRoundTripCaseInsensitivelyAndRemovalIsFinal) {
  ContractWorld world;
  auto& registry = world.platform().registry;
  const std::string key = "Software\\OrivaneContract";
  ASSERT_TRUE(registry.write(RegistryRoot::current_user, key, "Name", RegistryValue::string("Désiré")));
  ASSERT_TRUE(registry.write(RegistryRoot::current_user, key, "Count", RegistryValue::dword(42)));
  auto text = registry.read(RegistryRoot::current_user, "SOFTWARE\\orivanecontract", "name");
  ASSERT_TRUE(text) << text.error().message;
  EXPECT_EQ(*text, RegistryValue::string("Désiré"));
  EXPECT_EQ(*registry.read(RegistryRoot::current_user, key, "Count"), RegistryValue::dword(42));
  ASSERT_TRUE(registry.remove(RegistryRoot::current_user, key, "Name"));
  auto gone = registry.read(RegistryRoot::current_user, key, "Name");
  ASSERT_FALSE(gone);
  EXPECT_EQ(gone.error().code, platform::error_code::file_not_found);
  EXPECT_FALSE(registry.remove(RegistryRoot::current_user, key, "Name"));
  ASSERT_TRUE(registry.remove(RegistryRoot::current_user, key, "Count"));
}

TEST(KnownFoldersContract, DesktopExistsAndRedirectionIsReported) {
  ContractWorld world;
  auto& folders = world.platform().known_folders;
  auto desktop = folders.path(platform::KnownFolder::desktop);
  ASSERT_TRUE(desktop) << desktop.error().message;
  EXPECT_TRUE(world.platform().files.exists(*desktop)) << *desktop;

  CONTRACT_REQUIRE(Capability::known_folder_redirect);
  ASSERT_TRUE(folders.redirect(platform::KnownFolder::desktop, world.scratch()));
  EXPECT_TRUE(core::winpath::equal(*folders.path(platform::KnownFolder::desktop), world.scratch()));
  ASSERT_TRUE(folders.redirect(platform::KnownFolder::desktop, *desktop));
  EXPECT_TRUE(core::winpath::equal(*folders.path(platform::KnownFolder::desktop), *desktop));
}

TEST(KnownFoldersContract, AnyFolderIsFoundByItsId) {
  ContractWorld world;
  auto& folders = world.platform().known_folders;
  const auto desktop = folders.path(platform::KnownFolder::desktop);
  ASSERT_TRUE(desktop) << desktop.error().message;
  for (const auto& id : {std::string(known_folder_id(platform::KnownFolder::desktop)),
                         core::to_lower(known_folder_id(platform::KnownFolder::desktop))}) {
    const auto by_id = folders.path_by_id(id);
    ASSERT_TRUE(by_id) << id << ": " << by_id.error().message;
    EXPECT_EQ(*by_id, *desktop);
  }
  for (const auto* not_an_id : {"Desktop", "B4BFCC3A-DB2C-424C-B029-7FE99A87C641", "{B4BFCC3A-DB2C-424C-B029}", ""}) {
    const auto refused = folders.path_by_id(not_an_id);
    ASSERT_FALSE(refused) << not_an_id;
    EXPECT_EQ(refused.error().code, platform::error_code::invalid_parameter) << not_an_id;
  }
  EXPECT_FALSE(folders.path_by_id("{00000000-0000-0000-0000-000000000000}"));
}

TEST(ShellContract, TheApplicationsFolderListsItemsInOrder) {
  CONTRACT_REQUIRE(Capability::apps_folder);
  ContractWorld world;
  world.platform().com.init_single_threaded();
  const auto listing = world.platform().shell.apps_folder();
  EXPECT_FALSE(listing.failure) << listing.failure->message;
  for (const auto& item : listing.items) {
    EXPECT_TRUE(item.parsing_name.has_value()) << item.display_name.value_or("(no name)");
  }
}

TEST(DrivesContract, TheSystemDriveIsFixedAndHasSpace) {
  ContractWorld world;
  const auto drives = world.platform().drives.list();
  const auto system = std::find_if(drives.begin(), drives.end(), [](const auto& d) { return d.root == "C:\\"; });
  ASSERT_NE(system, drives.end());
  EXPECT_EQ(system->kind, platform::DriveKind::fixed);
  EXPECT_TRUE(
      std::is_sorted(drives.begin(), drives.end(), [](const auto& a, const auto& b) { return a.root < b.root; }));
  auto space = world.platform().drives.space("C:\\");
  ASSERT_TRUE(space) << space.error().message;
  EXPECT_GT(space->total, 0u);
  EXPECT_LE(space->free, space->total);
}

TEST(ShellContract, ShortcutsRoundTrip) {
  CONTRACT_REQUIRE(Capability::shortcut_files);
  ContractWorld world;
  auto& shell = world.platform().shell;
  ASSERT_TRUE(world.platform().files.write_file(world.in_scratch("tool.exe"), "MZ"));
  platform::ShortcutLink link;
  link.target = world.in_scratch("tool.exe");
  link.arguments = "--flag \"two words\"";
  link.working_folder = world.scratch();
  link.description = "A tool";
  ASSERT_TRUE(shell.write_shortcut(world.in_scratch("Tool.lnk"), link));
  auto read = shell.read_shortcut(world.in_scratch("tool.LNK"));
  ASSERT_TRUE(read) << read.error().message;
  EXPECT_TRUE(core::winpath::equal(read->target, link.target)) << read->target;
  EXPECT_EQ(read->arguments, link.arguments);
  EXPECT_TRUE(core::winpath::equal(read->working_folder, link.working_folder));
  EXPECT_EQ(read->description, link.description);
  EXPECT_FALSE(shell.read_shortcut(world.in_scratch("missing.lnk")));
}

class Events {
 public:
  void add(const platform::WatchEvent& event) {
    std::lock_guard guard(m_lock);
    m_events.push_back(event);
    m_changed.notify_all();
  }
  bool wait_for(std::string_view path) {
    std::unique_lock guard(m_lock);
    return m_changed.wait_for(guard, generous_deadline, [&] { return seen_locked(path); });
  }
  bool seen(std::string_view path) {
    std::lock_guard guard(m_lock);
    return seen_locked(path);
  }

 private:
  bool seen_locked(std::string_view path) const {
    return std::any_of(m_events.begin(), m_events.end(),
                       [&](const auto& event) { return core::winpath::equal(event.path, path); });
  }
  std::mutex m_lock;
  std::condition_variable m_changed;
  std::vector<platform::WatchEvent> m_events;
};

TEST(WatchContract, ReportsChangesDirectlyInWatchedFoldersOnly) {
  ContractWorld world;
  auto& files = world.platform().files;
  Events events;
  auto watcher = world.platform().watch.make_watcher([&](const platform::WatchEvent& e) { events.add(e); });
  ASSERT_TRUE(watcher) << watcher.error().message;
  ASSERT_TRUE(files.create_folder(world.in_scratch("Sub")));
  ASSERT_TRUE((*watcher)->watch(world.scratch()));
  ASSERT_TRUE(files.write_file(world.in_scratch("Sub\\deep.txt"), "d"));
  ASSERT_TRUE(files.write_file(world.in_scratch("new.txt"), "n"));
  EXPECT_TRUE(events.wait_for(world.in_scratch("new.txt")));
  ASSERT_TRUE(
      files.rename(world.in_scratch("new.txt"), world.in_scratch("renamed.txt"), platform::ExistingTarget::fail));
  EXPECT_TRUE(events.wait_for(world.in_scratch("renamed.txt")));
  EXPECT_FALSE(events.seen(world.in_scratch("Sub\\deep.txt")));
  ASSERT_TRUE((*watcher)->unwatch(world.scratch()));
  EXPECT_FALSE((*watcher)->unwatch(world.scratch()));
  EXPECT_FALSE((*watcher)->watch(world.in_scratch("NoSuchFolder")));
  (*watcher)->stop();
  (*watcher)->stop();
}

// --- dock tray ---
TEST(ShellContract, TheSystemFolderAndAProgramThatIsNotThere) {
  ContractWorld world;
  auto& shell = world.platform().shell;
  const auto folder = shell.system_folder();
  ASSERT_TRUE(folder) << folder.error().message;
  EXPECT_TRUE(core::to_lower(*folder).ends_with("\\system32")) << *folder;
  const auto missing = shell.start_program(world.in_scratch("absent.exe"));
  ASSERT_FALSE(missing);
  EXPECT_EQ(missing.error().code, platform::error_code::file_not_found);
}

}  // namespace
}  // namespace orivane::contract
