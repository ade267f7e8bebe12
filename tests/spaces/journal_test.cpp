/*
 * Checks the recovery journal from its bytes up to the restore. The first tests turn a Journal
 * into JSON and back without a disk; the fixture's tests then write the file into a simulated data
 * folder, restore from it and look at the Desktop, the wallpaper and what is left of the file. An
 * entry leaves the journal once it is put back or can never be, and stays when the system refused
 * it.
 */
#include "spaces/journal.hpp"

#include <gtest/gtest.h>

#include "support/sim_world.hpp"

namespace orivane::spaces {
namespace {

TEST(JournalBytes, CompactObjectWithBothKeysInOrder) {
  const std::pair<Journal, std::string> cases[] = {
      {{std::nullopt, "C:\\Pictures\\Dusk.png"}, R"({"desktop":null,"wallpaper":"C:\\Pictures\\Dusk.png"})"},
      {{"C:\\Users\\user\\Desktop", ""}, R"({"desktop":"C:\\Users\\user\\Desktop","wallpaper":""})"},
      {{"D:\\桌面\"x\"\n", std::nullopt}, "{\"desktop\":\"D:\\\\桌面\\\"x\\\"\\n\",\"wallpaper\":null}"},
  };
  for (const auto& [journal, bytes] : cases) {
    EXPECT_EQ(journal_bytes(journal), bytes);
    EXPECT_EQ(parse_journal(bytes), journal) << bytes;
  }
}

// A missing key reads as absent, and an array is read by position, Desktop first, but only with
// exactly two elements. A repeated key, a wrong type, a cut-off text or anything after the value
// rejects the whole journal rather than giving half of it.
TEST(ParseJournal, StrictAboutShapeLenientAboutExtraKeys) {
  const std::pair<std::string, std::optional<Journal>> cases[] = {
      {R"({"desktop":"C:\\D"})", Journal{"C:\\D", std::nullopt}},
      {R"( {"wallpaper":"","other":[1,{"x":2}],"desktop":null} )", Journal{std::nullopt, ""}},
      {R"(["C:\\D",null])", Journal{"C:\\D", std::nullopt}},
      {R"({"desktop":"a","desktop":"b"})", std::nullopt},
      {R"({"desktop":"a"} x)", std::nullopt},
      {R"({"desktop":1})", std::nullopt},
      {R"({"desktop":"a")", std::nullopt},
      {R"(["a"])", std::nullopt},
      {R"(["a",null,null])", std::nullopt},
      {"", std::nullopt},
  };
  for (const auto& [bytes, journal] : cases) EXPECT_EQ(parse_journal(bytes), journal) << bytes;
}

class JournalFile : public ::testing::Test {
 protected:
  static constexpr const char* data_dir = "C:\\data";
  // Putting a file into the data folder makes the folder exist before the first journal is
  // written.
  JournalFile() { world.put("C:\\data\\keep", ""); }
  platform::Files& files() { return world.platform().files; }
  bool on_disk(std::string_view name) { return files().exists(std::string(data_dir) + "\\" + std::string(name)); }
  testing::SimWorld world;
};

// Both absent means there is nothing to restore, so writing such a journal must succeed with no
// file there and remove one that is. The temporary name must not remain after a write either.
TEST_F(JournalFile, EmptyJournalDeletesAndNeverCreates) {
  ASSERT_TRUE(write_recovery_journal(files(), data_dir, {}).ok());
  EXPECT_FALSE(on_disk(journal_file_name));
  EXPECT_FALSE(on_disk(journal_temp_name));
  ASSERT_TRUE(write_recovery_journal(files(), data_dir, {"C:\\Users\\user\\Desktop", std::nullopt}).ok());
  EXPECT_EQ(read_recovery_journal(files(), data_dir), (Journal{"C:\\Users\\user\\Desktop", std::nullopt}));
  EXPECT_FALSE(on_disk(journal_temp_name));
  ASSERT_TRUE(write_recovery_journal(files(), data_dir, {}).ok());
  EXPECT_FALSE(on_disk(journal_file_name));
}

TEST_F(JournalFile, RestorePutsBothBackAndRemovesTheFile) {
  world.put("C:\\Other\\keep", "");
  // The Desktop is moved away first; otherwise it would already be where the journal says and the
  // check below would prove nothing.
  ASSERT_TRUE(world.platform().known_folders.redirect(platform::KnownFolder::desktop, "C:\\Other").ok());
  ASSERT_TRUE(write_recovery_journal(files(), data_dir, {"C:\\Users\\user\\Desktop", "C:\\old.png"}).ok());
  restore_desktop_from_journal(world.platform(), data_dir);
  const auto state = world.state();
  EXPECT_EQ(state.at("known_folders").at("Desktop").as_string(), "C:\\Users\\user\\Desktop");
  EXPECT_EQ(state.at("wallpaper").as_string(), "C:\\old.png");
  EXPECT_FALSE(on_disk(journal_file_name));
}

// A Desktop that Windows refused to put back stays recorded, so that the next start tries again; the
// wallpaper, which was put back, does not.
TEST_F(JournalFile, RefusedDesktopRestoreStaysRecorded) {
  world.edit([](boost::json::object& state) {
    state["failures"] =
        boost::json::object{{"known_folders.redirect", {{"code", 5}, {"message", "Access is denied."}}}};
  });
  // The journal is written by hand, without moving the Desktop first, because the failure set
  // above makes redirect fail in the test's own calls too.
  ASSERT_TRUE(write_recovery_journal(files(), data_dir, {"C:\\Users\\user\\Desktop", "C:\\old.png"}).ok());
  restore_desktop_from_journal(world.platform(), data_dir);
  EXPECT_EQ(read_recovery_journal(files(), data_dir), (Journal{"C:\\Users\\user\\Desktop", std::nullopt}));
  EXPECT_EQ(world.state().at("wallpaper").as_string(), "C:\\old.png");
}

TEST_F(JournalFile, MalformedOrRelativeEntriesChangeNothing) {
  ASSERT_TRUE(files().write_file("C:\\data\\desktop-recovery.json", R"({"desktop":"a","desktop":"b"})").ok());
  restore_desktop_from_journal(world.platform(), data_dir);
  EXPECT_TRUE(on_disk(journal_file_name));  // unreadable: left for a person to look at
  // This replaces the unreadable file with a well-formed one whose Desktop is empty. Such a path
  // can't be restored at any later start, so the entry is dropped, unlike one that was refused.
  ASSERT_TRUE(write_recovery_journal(files(), data_dir, {"", std::nullopt}).ok());
  restore_desktop_from_journal(world.platform(), data_dir);
  EXPECT_EQ(world.state().at("known_folders").at("Desktop").as_string(), "C:\\Users\\user\\Desktop");
  EXPECT_FALSE(on_disk(journal_file_name));
}

}  // namespace
}  // namespace orivane::spaces
