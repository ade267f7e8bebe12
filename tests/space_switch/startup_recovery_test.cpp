#include "space_switch/startup_recovery.hpp"

#include <gtest/gtest.h>

#include "space_fixture.hpp"
#include "space_switch/switching.hpp"
#include "support/test_log.hpp"

namespace orivane::space_switch {
namespace {

config::Config with_space(std::string system_desktop) {
  config::Config config;
  config.system_desktop = std::move(system_desktop);
  config::Space space;
  space.id = "a";
  space.path = "D:\\Desk";
  config.spaces.push_back(space);
  return config;
}

TEST(LearnSystemDesktop, FromWhatWindowsReportsUnlessItIsASpace) {
  struct Case {
    std::string stored;
    std::string current;
    std::optional<std::string> profile;
    std::optional<std::string> learnt;
  };
  const Case cases[] = {
      {"", "C:\\Users\\ann\\Desktop", std::nullopt, "C:\\Users\\ann\\Desktop"},  // first start: as reported
      {"C:\\Users\\ann\\Desktop", "D:\\Desk\\", std::nullopt, std::nullopt},     // a redirection never undone
      {"C:\\Users\\ann\\Desktop", "E:\\Moved", std::nullopt, "E:\\Moved"},       // the user moved it
      {"C:\\Users\\ann\\Desktop", "c:\\users\\ann\\desktop\\", std::nullopt, std::nullopt},
      {"", "", "C:\\Users\\ann", "C:\\Users\\ann\\Desktop"},  // unreadable: the profile
      {"", "", "/home/ann", ""},                              // never a relative fallback
      {"", "", std::nullopt, ""},
      {"", "d:\\desk", "C:\\Users\\ann", "C:\\Users\\ann\\Desktop"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(learn_system_desktop(with_space(c.stored), c.current, c.profile), c.learnt)
        << c.stored << " | " << c.current;
  }
}

class StartupRecovery : public testing::SpaceFixture {};

TEST_F(StartupRecovery, LeftOverJournalIsAppliedThenTheLastSpaceEnteredAgain) {
  const std::string a = add("A", "D:\\A", true, false, true);
  ASSERT_EQ(windows_desktop(), "D:\\A");
  // A crash: the journal is on disk, the Desktop still points at the space, the memory (and the run's claim
  // on the journal) is gone.
  state.space_recovery.with([](spaces::Journal& journal) { journal = {}; });
  state.journal_lease.with([](auto& lease) { lease.reset(); });
  world.edit([](boost::json::object& s) { s["wallpaper"] = "C:\\Pictures\\work.png"; });
  ASSERT_TRUE(spaces::write_recovery_journal(world.platform().files, testing::space_data_dir,
                                             {testing::SimWorld::desktop, "C:\\Pictures\\home.png"})
                  .ok());
  spaces_startup_recovery(desktop);
  EXPECT_EQ(config().system_desktop, testing::SimWorld::desktop);
  EXPECT_EQ(config().active_space, a);
  EXPECT_EQ(windows_desktop(), "D:\\A");
  EXPECT_EQ(wallpaper(), "C:\\Pictures\\home.png");
  EXPECT_EQ(journal_on_disk(), (spaces::Journal{testing::SimWorld::desktop, std::nullopt}));
}

// Regression: a switch that came before the start-up's recovery had its own journal taken for one left by an
// earlier run: put back and deleted while the Desktop was about to move again, so a kill then left it moved.
TEST_F(StartupRecovery, ASwitchBeforeTheStartUpKeepsItsJournal) {
  const std::string a = add("A", "D:\\A", true, false, true);
  ASSERT_EQ(windows_desktop(), "D:\\A");
  const auto recorded = journal_on_disk();
  ASSERT_TRUE(recorded.has_value());
  const std::size_t restores = testing_support::test_log_lines("spaces: 上次没有正常还原");
  spaces_startup_recovery(desktop);
  EXPECT_EQ(testing_support::test_log_lines("spaces: 上次没有正常还原"), restores);
  EXPECT_EQ(windows_desktop(), "D:\\A");
  EXPECT_EQ(journal_on_disk(), recorded);
}

// Regression: the start logged a refused restore and then wrote its own empty journal over the kept entry, so
// that after a clean quit nothing remembered where the Desktop belongs.
TEST_F(StartupRecovery, ARefusedRestoreStaysRecordedUntilARestoreSucceeds) {
  (void)add("A", "D:\\A", true, false, false);
  // A crash while space A held the Desktop; this start finds Windows refusing to take it back.
  world.edit([](boost::json::object& s) { s["known_folders"].as_object()["Desktop"] = "D:\\A"; });
  ASSERT_TRUE(spaces::write_recovery_journal(world.platform().files, testing::space_data_dir,
                                             {testing::SimWorld::desktop, std::nullopt})
                  .ok());
  fail("known_folders.redirect");
  const spaces::Journal kept{testing::SimWorld::desktop, std::nullopt};

  spaces_startup_recovery(desktop);
  EXPECT_EQ(config().system_desktop, testing::SimWorld::desktop);
  EXPECT_EQ(windows_desktop(), "D:\\A");
  EXPECT_EQ(journal_on_disk(), kept);
  EXPECT_EQ(state.space_recovery.copy(), kept);

  restore_desktop_at_shutdown(desktop);  // a clean quit, still refused
  EXPECT_EQ(journal_on_disk(), kept);

  heal();
  spaces_startup_recovery(desktop);  // the next start is let through
  EXPECT_EQ(windows_desktop(), testing::SimWorld::desktop);
  EXPECT_FALSE(journal_on_disk());
  EXPECT_EQ(state.space_recovery.copy(), spaces::Journal{});
}

// Regression: a quit that came while the start-up was still on its way ran its restore first; the start-up
// then entered the last space, so the program exited with the Desktop at the space and its journal left.
TEST_F(StartupRecovery, AQuitBeforeTheStartUpEntersNoSpaceAndForgetsNone) {
  (void)add("A", "D:\\A", true, false, false);
  edit([](config::Config& config) { config.active_space = config.spaces.back().id; });
  const std::string remembered = config().active_space;
  state.shutting_down = true;
  restore_desktop_at_shutdown(desktop);
  spaces_startup_recovery(desktop);
  EXPECT_EQ(windows_desktop(), testing::SimWorld::desktop);
  EXPECT_FALSE(journal_on_disk());
  EXPECT_EQ(config().active_space, remembered);
  EXPECT_EQ(switch_to("system"), testing::rejected(quitting_text));
  EXPECT_EQ(config().active_space, remembered);
  EXPECT_EQ(windows_desktop(), testing::SimWorld::desktop);
}

TEST_F(StartupRecovery, LastSpaceOnAMissingDriveFallsBackToTheSystemSpace) {
  edit([](config::Config& config) {
    config::Space gone;
    gone.id = "usb";
    gone.path = "Q:\\Desk";
    gone.sync_system = true;
    config.spaces.push_back(gone);
    config.active_space = "usb";
  });
  spaces_startup_recovery(desktop);
  EXPECT_EQ(config().active_space, "system");
  EXPECT_EQ(windows_desktop(), testing::SimWorld::desktop);
  EXPECT_FALSE(journal_on_disk());
  EXPECT_GE(broadcasts, 1);
}

}  // namespace
}  // namespace orivane::space_switch
