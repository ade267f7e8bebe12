#include "win/data_dir.hpp"

#include <gtest/gtest.h>

#include <cstdlib>

#include "support/sim_world.hpp"

namespace orivane::win {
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

// Stands for the configuration writer: writes through the twin "config.json.tmp" and counts its calls.
struct RecordingWriter {
  platform::Files& files;
  int calls = 0;
  ConfigRewrite writer() {
    return [this](std::string_view path, std::string_view text) {
      ++calls;
      return files.write_file_atomic(path, text, "config.json.tmp");
    };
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

TEST(DataDir, MovesTheEarlierFolderAndRewritesItsPaths) {
  SimWorld sim;
  auto& files = sim.platform().files;
  const std::string escaped_earlier = "C:\\\\Users\\\\user\\\\AppData\\\\Local\\\\com.tellumo.app";
  sim.put(earlier + "\\config.json",
          "{\"image\":\"" + escaped_earlier + "\\\\bg.png\",\"other\":\"" + escaped_earlier + "-old\"}");
  sim.put(earlier + "\\EBWebView\\state", "web");
  RecordingWriter writer{files};
  EXPECT_EQ(migrate_earlier_data_dir(files, data_dir, writer.writer()), Migration::moved);
  EXPECT_EQ(migration_word(Migration::moved), "搬来");
  EXPECT_FALSE(files.exists(earlier));
  EXPECT_TRUE(files.exists(data_dir + "\\EBWebView\\state"));
  const std::string escaped_new = "C:\\\\Users\\\\user\\\\AppData\\\\Local\\\\com.orivane.app";
  EXPECT_EQ(*files.read_file(data_dir + "\\config.json"),
            "{\"image\":\"" + escaped_new + "\\\\bg.png\",\"other\":\"" + escaped_new + "-old\"}");
  EXPECT_EQ(writer.calls, 1);
  // A second start finds config.json and does nothing.
  EXPECT_FALSE(migrate_earlier_data_dir(files, data_dir, writer.writer()));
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
  EXPECT_EQ(migrate_earlier_data_dir(files, data_dir, writer.writer()), Migration::copied);
  EXPECT_EQ(migration_word(Migration::copied), "复制了");
  EXPECT_EQ(*files.read_file(data_dir + "\\config.json"), "{\"version\":3}");
  EXPECT_EQ(*files.read_file(data_dir + "\\log.txt"), "new log");
  EXPECT_EQ(*files.read_file(data_dir + "\\icons\\a.png"), "png");
  EXPECT_FALSE(files.exists(data_dir + "\\EBWebView"));
  EXPECT_TRUE(files.exists(earlier + "\\config.json"));
  EXPECT_EQ(writer.calls, 0);  // the old path never appears: nothing written again
}

TEST(DataDir, NothingToMigrate) {
  SimWorld sim;
  auto& files = sim.platform().files;
  RecordingWriter writer{files};
  EXPECT_FALSE(migrate_earlier_data_dir(files, data_dir, writer.writer()));  // no earlier folder
  sim.put(earlier + "\\log.txt", "only a log");
  EXPECT_FALSE(migrate_earlier_data_dir(files, data_dir, writer.writer()));  // earlier folder without config.json
  EXPECT_FALSE(files.exists(data_dir));
  EXPECT_FALSE(migrate_earlier_data_dir(files, "C:\\", writer.writer()));  // no parent folder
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
}  // namespace orivane::win
