#include "windows_rules/data_dir.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <vector>

#include "files_killed_at_change.hpp"
#include "support/sim_world.hpp"

namespace orivane::windows_rules {
namespace {

using testing::SimWorld;

const std::string local = "C:\\Users\\user\\AppData\\Local";
const std::string data_dir = local + "\\com.orivane.app";
const std::string earlier = local + "\\com.tellumo.app";

// Unsets the program's variables for one test and puts them back.
class CleanEnvironment {
 public:
  CleanEnvironment() {
    for (const char* name : names) ::unsetenv(name);
  }
  ~CleanEnvironment() {
    for (const char* name : names) ::unsetenv(name);
  }

 private:
  static constexpr const char* names[] = {"ORIVANE_DATA_DIR", "TELLUMO_DATA_DIR", "ORIVANE_TEST_MIGRATE",
                                          "TELLUMO_TEST_MIGRATE"};
};

// Stands for the configuration's reader and writer: a text reads when it is one JSON object; writes of the data
// directory's config.json go through the twin "config.json.tmp", counted, noting whether a file copied before them
// was there already.
struct RecordingWriter {
  platform::Files& files;
  int calls = 0;
  bool log_there_at_write = false;
  ConfigFileAccess writer() {
    return {[](std::string_view text) { return text.starts_with('{') && text.ends_with('}'); },
            [this](std::string_view text) {
              ++calls;
              log_there_at_write = files.exists(data_dir + "\\log.txt");
              return files.write_file_atomic(data_dir + "\\config.json", text, "config.json.tmp");
            }};
  }
};

TEST(DataDir, ResolvesFromTheEnvironmentOrTheLocalAppDataFolder) {
  CleanEnvironment clean;
  SimWorld sim;
  auto& p = sim.platform();
  auto normal = resolve_data_dir(p.files, p.known_folders);
  ASSERT_TRUE(normal);
  EXPECT_EQ(normal->path, data_dir);
  EXPECT_FALSE(normal->test_mode);
  EXPECT_TRUE(should_migrate(*normal));

  ::setenv("ORIVANE_DATA_DIR", "", 1);
  EXPECT_FALSE(resolve_data_dir(p.files, p.known_folders)->test_mode);

  ::setenv("ORIVANE_DATA_DIR", "/tmp/orivane-test-data", 1);
  auto test = resolve_data_dir(p.files, p.known_folders);
  ASSERT_TRUE(test);
  EXPECT_EQ(test->path, "Z:\\tmp\\orivane-test-data");
  EXPECT_TRUE(test->test_mode);
  EXPECT_FALSE(should_migrate(*test));
  ::setenv("ORIVANE_TEST_MIGRATE", "1", 1);
  EXPECT_TRUE(should_migrate(*test));

  ::unsetenv("ORIVANE_DATA_DIR");
  sim.edit([](boost::json::object& state) { state["known_folders"].as_object().erase("LocalAppData"); });
  auto missing = resolve_data_dir(p.files, p.known_folders);
  ASSERT_FALSE(missing);
  EXPECT_EQ(missing.error().message, "data dir");
}

const std::string escaped_earlier = "C:\\\\Users\\\\user\\\\AppData\\\\Local\\\\com.tellumo.app";
const std::string escaped_new = "C:\\\\Users\\\\user\\\\AppData\\\\Local\\\\com.orivane.app";

// A configuration naming a picture in `folder` (JSON-escaped), `folder` itself, and a pin whose target and icon lie in
// a sibling of the earlier folder whose name begins with the earlier folder's: a path no migration may touch.
std::string naming(const std::string& folder) {
  const std::string sibling = escaped_earlier + "-tools\\\\";
  return "{\"image\":\"" + folder + "\\\\bg.png\",\"folder\":\"" + folder + "\",\"pin\":{\"target\":\"" + sibling +
         "run.exe\",\"icon\":\"" + sibling + "run.png\"}}";
}

// Regression: the mover rewrote config.json before any lock, so another start that took the folder in between kept
// the earlier paths and saved them back; and the rewrite took the earlier folder's name as a prefix, so a pin in a
// sibling "com.tellumo.app-tools" was moved to "com.orivane.app-tools" and shown missing. The move is a bare rename
// (after its sign) now; the start holding the folder finishes it, rewriting only paths inside the earlier folder.
TEST(DataDir, MovesTheEarlierFolderWholeAndTheHolderRewritesItsPaths) {
  SimWorld sim;
  auto& files = sim.platform().files;
  sim.put(earlier + "\\config.json", naming(escaped_earlier));
  sim.put(earlier + "\\EBWebView\\state", "web");
  RecordingWriter writer{files};
  EXPECT_TRUE(move_earlier_data_dir(files, data_dir));
  EXPECT_EQ(migration_word(Migration::moved), "搬来");
  EXPECT_FALSE(files.exists(earlier));
  EXPECT_TRUE(files.exists(data_dir + "\\EBWebView\\state"));
  EXPECT_EQ(*files.read_file(data_dir + "\\config.json"), naming(escaped_earlier)) << "nothing written before the lock";
  EXPECT_FALSE(files.exists(data_dir + "\\" + std::string(migration_marker_name)));

  EXPECT_TRUE(finish_earlier_data_move(files, data_dir, writer.writer()));
  EXPECT_EQ(*files.read_file(data_dir + "\\config.json"), naming(escaped_new));
  EXPECT_EQ(writer.calls, 1);
  EXPECT_EQ(*files.read_file(data_dir + "\\" + std::string(migration_marker_name)), earlier);
  EXPECT_FALSE(files.exists(data_dir + "\\" + std::string(move_sign_name))) << "the record rules now";
  // A second start finds the data directory and moves nothing; nor is there anything left to finish or copy.
  EXPECT_FALSE(move_earlier_data_dir(files, data_dir));
  EXPECT_FALSE(finish_earlier_data_move(files, data_dir, writer.writer()));
  EXPECT_FALSE(copy_earlier_data_dir(files, data_dir, writer.writer()));
  EXPECT_EQ(writer.calls, 1);
}

// Regression: a kill right after the rename left the earlier paths in config.json for good, with no record. A start
// killed at any change of the move or its finish leaves the next start the rest; once recorded, nothing is rewritten
// again, not even a path the person typed later. Only a kill at the record's own write leaves none, after the
// rewrite: the record guards the copy from an earlier folder, which a move leaves none of.
TEST(DataDir, AMoveKilledAtAnyChangeIsFinishedByTheNextStart) {
  const std::string config = data_dir + "\\config.json";
  const std::string record = data_dir + "\\" + std::string(migration_marker_name);
  int rounds = 0;
  for (int kill_at = 1;; ++kill_at) {
    SCOPED_TRACE("killed at change " + std::to_string(kill_at));
    SimWorld sim;
    auto& files = sim.platform().files;
    sim.put(earlier + "\\config.json", naming(escaped_earlier));
    testing::FilesKilledAtChange killed(files, kill_at);
    RecordingWriter killed_writer{killed};
    (void)move_earlier_data_dir(killed, data_dir);
    (void)finish_earlier_data_move(killed, data_dir, killed_writer.writer());
    if (!killed.killed()) break;  // every change was made before the kill came
    ++rounds;
    const auto left = files.read_file(config);
    const bool rewritten_before_the_kill = left && *left == naming(escaped_new);

    RecordingWriter writer{files};
    (void)move_earlier_data_dir(files, data_dir);
    (void)finish_earlier_data_move(files, data_dir, writer.writer());
    EXPECT_EQ(*files.read_file(config), naming(escaped_new));
    EXPECT_TRUE(files.exists(record) || rewritten_before_the_kill);
    EXPECT_FALSE(files.exists(config + ".tmp"));
    if (!files.exists(record)) continue;
    sim.put(config, naming(escaped_earlier));
    EXPECT_FALSE(finish_earlier_data_move(files, data_dir, writer.writer()));
  }
  EXPECT_GE(rounds, 3);
}

// Regression: the rewrite ran on any start without a migration record, so a person's own paths into a folder named as
// the earlier one were moved on a start that had found no earlier folder. Only a folder that was moved in carries the
// move's sign, and only then are its paths rewritten.
TEST(DataDir, AStartThatNeitherMovedNorFoundAnEarlierFolderRewritesNothing) {
  SimWorld sim;
  auto& files = sim.platform().files;
  sim.put(data_dir + "\\config.json", naming(escaped_earlier));
  RecordingWriter writer{files};
  EXPECT_FALSE(move_earlier_data_dir(files, data_dir));
  EXPECT_FALSE(finish_earlier_data_move(files, data_dir, writer.writer()));
  EXPECT_FALSE(copy_earlier_data_dir(files, data_dir, writer.writer()));
  EXPECT_EQ(*files.read_file(data_dir + "\\config.json"), naming(escaped_earlier));
  EXPECT_EQ(writer.calls, 0);
}

TEST(DataDir, CopiesIntoAnExistingFolderWithoutWebDataOrOverwriting) {
  SimWorld sim;
  auto& files = sim.platform().files;
  sim.put(earlier + "\\config.json", "{\"version\":3}");
  sim.put(earlier + "\\log.txt", "old log");
  sim.put(earlier + "\\icons\\a.png", "png");
  sim.put(earlier + "\\EBWebView\\state", "web");
  sim.put(data_dir + "\\log.txt", "new log");
  RecordingWriter writer{files};
  EXPECT_FALSE(move_earlier_data_dir(files, data_dir)) << "the data directory exists";
  EXPECT_TRUE(copy_earlier_data_dir(files, data_dir, writer.writer()));
  EXPECT_EQ(migration_word(Migration::copied), "复制了");
  EXPECT_EQ(*files.read_file(data_dir + "\\config.json"), "{\"version\":3}");
  EXPECT_EQ(*files.read_file(data_dir + "\\log.txt"), "new log");
  EXPECT_EQ(*files.read_file(data_dir + "\\icons\\a.png"), "png");
  EXPECT_FALSE(files.exists(data_dir + "\\EBWebView"));
  EXPECT_TRUE(files.exists(earlier + "\\config.json"));
  EXPECT_EQ(writer.calls, 1);  // config.json goes through the writer, after the rest
  EXPECT_TRUE(writer.log_there_at_write);
}

// Regression: a kill while the earlier folder was copied left a torn config.json (copied in place, unflushed);
// every later start saw a config.json, never migrated again and showed the defaults, while the earlier folder
// still held the person's configuration. config.json is now written last, through the flushed twin, and one that
// does not read beside an earlier one that does counts as not yet migrated.
TEST(DataDir, ACopyCutShortIsMadeAgainAndItsConfigurationWrittenLast) {
  const std::string whole = "{\"version\":3,\"fences\":[{\"title\":\"work\"}]}";
  struct Case {
    std::string here;   // config.json in the data directory, none when empty
    std::string there;  // config.json in the earlier folder
    bool migrated;
  };
  const std::vector<Case> cases = {
      {"{\"version\":3,\"fen", whole, true},       // torn: copied again
      {"", whole, true},                           // cut short before config.json
      {"{\"version\":3}", whole, false},           // reads: the new folder's own
      {"{\"version\":3,\"fen", "{\"torn", false},  // neither reads: nothing better to take
      // Damaged after the copy, not cut short by it: left for the configuration's load to tell.
      {"\xEF\xBB\xBF" + whole, whole, false},                        // saved with a byte-order mark
      {"{\"version\":3,\"fences\":[{\"title\":\"ho", whole, false},  // a later text, cut in half
  };
  for (const auto& [here, there, migrated] : cases) {
    SimWorld sim;
    auto& files = sim.platform().files;
    sim.put(earlier + "\\config.json", there);
    sim.put(earlier + "\\log.txt", "old log");
    sim.put(data_dir + "\\icons\\a.png", "png");
    if (!here.empty()) sim.put(data_dir + "\\config.json", here);
    RecordingWriter writer{files};
    EXPECT_EQ(copy_earlier_data_dir(files, data_dir, writer.writer()), migrated) << here << " beside " << there;
    EXPECT_EQ(*files.read_file(data_dir + "\\config.json"), migrated ? there : here) << here;
    EXPECT_EQ(writer.log_there_at_write, migrated) << here;
    EXPECT_FALSE(files.exists(data_dir + "\\config.json.tmp"));
    EXPECT_EQ(*files.read_file(earlier + "\\config.json"), there) << "the earlier folder is left as it was";
  }
}

// Regression: the earlier folder stays for good after a copy, and a config.json that did not read beside one that
// does counted as a copy cut short: a file damaged months later (cut in half, or saved with a byte-order mark by an
// editor) gave way at the next start to the earlier folder's old configuration, without a word. A finished
// migration is known as finished now, also one an earlier version made (its config.json read at a start).
TEST(DataDir, AFinishedMigrationIsNotMadeAgainWhenTheConfigurationIsDamagedLater) {
  const std::string earlier_text = "{\"version\":3,\"fences\":[{\"title\":\"old\"}]}";
  const std::string current = "{\"version\":3,\"fences\":[{\"title\":\"current\"},{\"title\":\"more\"}]}";
  enum class FinishedBy { this_version, an_earlier_version };
  for (const FinishedBy finished : {FinishedBy::this_version, FinishedBy::an_earlier_version}) {
    for (const std::string& damaged : {current.substr(0, current.size() / 2), "\xEF\xBB\xBF" + current}) {
      SimWorld sim;
      auto& files = sim.platform().files;
      sim.put(earlier + "\\config.json", earlier_text);
      sim.put(data_dir + "\\orivane.log", "log");
      RecordingWriter writer{files};
      if (finished == FinishedBy::this_version) {
        ASSERT_TRUE(copy_earlier_data_dir(files, data_dir, writer.writer()));
      }
      // The person's own configuration since, read at a start.
      sim.put(data_dir + "\\config.json", current);
      EXPECT_FALSE(copy_earlier_data_dir(files, data_dir, writer.writer()));

      sim.put(data_dir + "\\config.json", damaged);
      EXPECT_FALSE(copy_earlier_data_dir(files, data_dir, writer.writer())) << damaged;
      EXPECT_EQ(*files.read_file(data_dir + "\\config.json"), damaged) << "left for the load to keep aside and tell";
    }
  }
}

// Regression: the other files were copied in place, so a kill during the copy left a torn file (an icon, the
// backup of a version-1 configuration), and the next start, which copies again but never overwrites, kept it.
// Every file is now copied as config.json is, through a flushed twin: a kill at any write leaves nothing torn.
TEST(DataDir, ACopyKilledAtAnyWriteIsMadeWholeByTheNextStart) {
  const std::map<std::string, std::string> earlier_files = {
      {"config.json", "{\"version\":3,\"fences\":[{\"title\":\"work\"}]}"},
      {"config.v1.bak.json", "{\"version\":1,\"fences\":[{\"title\":\"first\"}]}"},
      {"icons\\a.png", std::string(4096, 'p')},
      {"log.txt", "old log"}};
  int rounds = 0;
  for (int kill_at = 1;; ++kill_at) {
    SimWorld sim;
    auto& files = sim.platform().files;
    for (const auto& [name, bytes] : earlier_files) sim.put(earlier + "\\" + name, bytes);
    sim.put(data_dir + "\\orivane.log", "the new folder's own");
    testing::FilesKilledAtChange killed(files, kill_at);
    RecordingWriter killed_writer{killed};
    (void)copy_earlier_data_dir(killed, data_dir, killed_writer.writer());
    if (!killed.killed()) break;  // the copy made every change before the kill came
    ++rounds;

    RecordingWriter writer{files};
    (void)copy_earlier_data_dir(files, data_dir, writer.writer());
    for (const auto& [name, bytes] : earlier_files) {
      const auto copied = files.read_file(data_dir + "\\" + name);
      EXPECT_TRUE(copied && *copied == bytes) << name << ", killed at change " << kill_at;
    }
    for (const auto& entry : std::filesystem::recursive_directory_iterator(sim.host(data_dir))) {
      EXPECT_NE(entry.path().extension(), ".tmp") << entry.path() << ", killed at change " << kill_at;
    }
  }
  EXPECT_GE(rounds, 5);
}

TEST(DataDir, NothingToMigrate) {
  SimWorld sim;
  auto& files = sim.platform().files;
  RecordingWriter writer{files};
  EXPECT_FALSE(copy_earlier_data_dir(files, data_dir, writer.writer()));  // no earlier folder
  sim.put(earlier + "\\log.txt", "only a log");
  EXPECT_FALSE(copy_earlier_data_dir(files, data_dir, writer.writer()));  // earlier folder without config.json
  EXPECT_FALSE(files.exists(data_dir));
  EXPECT_FALSE(copy_earlier_data_dir(files, "C:\\", writer.writer()));  // no parent folder
}

TEST(DataDir, CopyFailsOnlyForAnUnusableTargetOrSource) {
  SimWorld sim;
  auto& files = sim.platform().files;
  EXPECT_FALSE(copy_data_dir(files, local + "\\missing", local + "\\target"));
  sim.put(local + "\\file.txt", "x");
  EXPECT_FALSE(copy_data_dir(files, local, local + "\\file.txt\\sub"));
  EXPECT_FALSE(copy_data_dir(files, local, "Q:\\target"));
}

}  // namespace
}  // namespace orivane::windows_rules
