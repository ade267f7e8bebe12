#include "config/save.hpp"

#include <gtest/gtest.h>

#include <atomic>
#include <future>
#include <limits>
#include <mutex>
#include <thread>
#include <vector>

#include "config/autosave.hpp"
#include "config/files.hpp"
#include "config/json_form.hpp"
#include "core/manual_clock.hpp"
#include "memory_files.hpp"

namespace orivane::config {
namespace {

constexpr std::string_view sub_data_dir = "C:\\data\\sub";
const std::string sub_config_path = "C:\\data\\sub\\config.json";
const std::string sub_widgets_backup = "C:\\data\\sub\\config.widgets.bak.json";

class SaveConfig : public ::testing::Test {
 protected:
  core::Result<void> save(const Config& config) { return save_config(files, config, sub_data_dir, clock); }

  testing::MemoryFiles files;
  core::ManualClock clock;
};

TEST_F(SaveConfig, CreatesTheFolderAndWritesTheTextThroughTheTemporaryTwin) {
  Config config = default_config();
  config.fences.push_back(default_fence());
  ASSERT_TRUE(save(config).ok());
  EXPECT_TRUE(files.folders.contains("c:\\data\\sub"));
  EXPECT_EQ(files.content(sub_config_path), config_file_text(config));
  EXPECT_EQ(files.write_count("C:\\data\\sub\\config.json.tmp"), 1);
  EXPECT_FALSE(files.has("C:\\data\\sub\\config.json.tmp"));
  EXPECT_EQ(files.content(sub_config_path).back(), '}');
}

TEST_F(SaveConfig, FailedWriteLeavesTheOldFileAndReportsIt) {
  files.put(sub_config_path, "{}");
  for (const char* failing : {"config.json.tmp", "config.json"}) {
    files.failing_names = {failing};
    EXPECT_FALSE(save(default_config()).ok()) << failing;
    EXPECT_EQ(files.content(sub_config_path), "{}") << failing;
  }
}

TEST_F(SaveConfig, RetiredWidgetsAreBackedUpOnceBeforeTheyGo) {
  const std::string old_bytes = R"({"widgets": [{"kind": "sysmon"}]})";
  files.put(sub_config_path, old_bytes);
  files.failing_names = {"config.widgets.bak.json"};
  EXPECT_FALSE(save(default_config()).ok());
  EXPECT_EQ(files.content(sub_config_path), old_bytes);

  files.failing_names.clear();
  ASSERT_TRUE(save(default_config()).ok());
  EXPECT_EQ(files.content(sub_widgets_backup), old_bytes);
  EXPECT_EQ(files.content(sub_config_path), config_file_text(default_config()));

  files.put(sub_config_path, R"({"widgets": [{"kind": "clock"}]})");
  ASSERT_TRUE(save(default_config()).ok());
  EXPECT_EQ(files.content(sub_widgets_backup), old_bytes);  // never replaced
}

// Regression: a config.json that did not read was replaced by the next save and lost.
TEST_F(SaveConfig, UnreadableFileIsKeptAsideBeforeItIsReplaced) {
  const std::string aside = "C:\\data\\sub\\config.json.bad-1704067200";
  files.put(sub_config_path, R"({"version": "three", "fences": [{"title": "hours of work"}]})");
  ASSERT_TRUE(save(default_config()).ok());
  EXPECT_EQ(files.content(aside), R"({"version": "three", "fences": [{"title": "hours of work"}]})");
  EXPECT_EQ(files.content(sub_config_path), config_file_text(default_config()));

  // Another unreadable file in the same second waits for a name of its own rather than replacing the copy.
  files.put(sub_config_path, "second bad");
  EXPECT_FALSE(save(default_config()).ok());
  EXPECT_EQ(files.content(sub_config_path), "second bad");
  clock.advance(std::chrono::seconds{1});
  ASSERT_TRUE(save(default_config()).ok());
  EXPECT_EQ(files.content("C:\\data\\sub\\config.json.bad-1704067201"), "second bad");

  // A file that cannot even be read is copied as it is; when that fails, it stays.
  files.put(sub_config_path, "locked");
  files.unreadable_names = {"config.json"};
  files.failing_names = {"config.json.bad-1704067201"};
  EXPECT_FALSE(save(default_config()).ok());
  EXPECT_EQ(files.content(sub_config_path), "locked");
}

// A save skips parsing the stored file only while it holds the very text this process wrote: a file changed
// since, even to one of the same length, is still checked and kept aside when it does not read.
TEST_F(SaveConfig, AFileChangedSinceTheLastSaveIsStillChecked) {
  ASSERT_TRUE(save(default_config()).ok());
  const std::string ours = files.content(sub_config_path);
  const std::string bad = "!" + ours.substr(1);
  files.put(sub_config_path, bad);
  clock.advance(std::chrono::seconds{5});
  ASSERT_TRUE(save(default_config()).ok());
  EXPECT_EQ(files.content("C:\\data\\sub\\config.json.bad-1704067205"), bad);

  Config with_retired = default_config();
  with_retired.widgets.push_back({.kind = "sysmon"});
  ASSERT_TRUE(save(with_retired).ok());
  ASSERT_TRUE(save(default_config()).ok());
  EXPECT_EQ(files.content(sub_widgets_backup), config_file_text(with_retired))
      << "the retired widgets of a file written here are kept as when it is parsed";
}

// Regression: a non-finite number was written as null, and the next load rejected the whole file.
TEST_F(SaveConfig, NonFiniteNumbersAreSavedSoThatTheFileReadsBack) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  Config config = default_config();
  Fence fence = default_fence();
  fence.x = nan;
  fence.w = -inf;
  fence.y = 12.5;
  fence.style.opacity = inf;
  fence.style.radius = 4;
  config.fences.push_back(fence);
  config.spaces[0].fences.push_back(fence);
  config.widgets.push_back({.kind = "desktop-status", .x = nan, .style = {.image_blur = nan}});
  config.settings.anim_speed = inf;
  config.settings.liquid.glow = nan;
  ASSERT_TRUE(save(config).ok());

  const auto read = parse_config(files.content(sub_config_path));
  ASSERT_TRUE(read.ok()) << read.error().message;
  Fence expected = default_fence();
  expected.y = 12.5;
  expected.style.radius = 4;
  EXPECT_EQ(read->fences.at(0), expected);
  EXPECT_EQ(read->spaces.at(0).fences.at(0), expected);
  EXPECT_EQ(read->widgets.at(0), (Widget{.kind = "desktop-status"}));
  EXPECT_EQ(read->settings.anim_speed, 1.0);
  EXPECT_EQ(read->settings.liquid, LiquidParams{});
}

class Autosave : public SaveConfig {
 protected:
  AutosaveTarget target() {
    return AutosaveTarget{.files = files,
                          .data_dir = std::string(sub_data_dir),
                          .dirty = dirty,
                          .final_save_begun = final_save_begun,
                          .copy_config =
                              [this] {
                                // Counted once the copy is taken: a test may change `live` as soon as it sees the
                                // count.
                                Config copy = live;
                                ++copies;
                                return copy;
                              },
                          .clock = clock};
  }

  core::DirtyFlag dirty;
  std::atomic<bool> final_save_begun = false;
  std::atomic<int> copies = 0;
  Config live = default_config();
};

TEST_F(Autosave, SavesOnlyWhenDirtyOrWhenAnEarlierSaveFailed) {
  EXPECT_FALSE(save_if_dirty(target()));
  EXPECT_FALSE(files.has(sub_config_path));

  dirty = true;
  files.failing_names = {"config.json.tmp"};
  const auto failed = save_if_dirty(target());
  ASSERT_TRUE(failed);
  EXPECT_FALSE(failed->ok());
  EXPECT_FALSE(files.has(sub_config_path));
  EXPECT_FALSE(save_if_dirty(target())) << "nothing changed, and the loop did not ask for the retry";

  files.failing_names.clear();
  const auto retried = save_if_dirty(target(), Unsaved::yes);
  ASSERT_TRUE(retried);
  EXPECT_TRUE(retried->ok());
  EXPECT_TRUE(files.has(sub_config_path));
  EXPECT_FALSE(dirty);
}

// Regression: a save that failed was retried every period for ever, each time writing and flushing the
// temporary twin, and nobody was told. Now the streak is told once when it begins and once when it ends, the
// retries slow down, and a new change is still saved one period after it.
TEST_F(Autosave, AFailingSaveIsToldOnceRetriedLessOftenAndAChangeEndsTheStreakPromptly) {
  std::mutex reports_lock;
  std::vector<std::optional<core::Error>> reports;
  AutosaveTarget told = target();
  told.report_streak = [&](const std::optional<core::Error>& failure) {
    const std::lock_guard guard(reports_lock);
    reports.push_back(failure);
  };
  const auto report_count = [&] {
    const std::lock_guard guard(reports_lock);
    return reports.size();
  };
  files.failing_names = {"config.json.tmp"};
  ConfigAutosave loop(told);

  live.fences.push_back(default_fence());
  dirty = true;
  clock.await_timed_waits(1);  // the period that gathers the burst
  clock.advance(autosave_period);
  while (report_count() == 0) std::this_thread::yield();
  EXPECT_EQ(copies, 1);

  // The first retry comes one pause (a period) and one period later, the next only after a doubled pause.
  clock.await_timed_waits(1);
  clock.advance(autosave_period);
  clock.await_timed_waits(1);
  clock.advance(autosave_period);
  while (copies < 2) std::this_thread::yield();
  clock.await_timed_waits(1);  // the doubled pause
  clock.advance(autosave_period);
  clock.await_wait_since_advance();
  EXPECT_EQ(copies, 2) << "retried before the doubled pause had passed";
  EXPECT_EQ(report_count(), 1u) << "a streak is told once";

  // Saving works again: the next change is saved one period later, well before the pause ends.
  files.failing_names.clear();
  live.fences.push_back(default_fence());
  dirty = true;
  clock.await_timed_waits(1);
  clock.advance(autosave_period);
  while (report_count() < 2) std::this_thread::yield();
  EXPECT_EQ(parse_config(files.content(sub_config_path))->fences.size(), 2u);
  const std::lock_guard guard(reports_lock);
  ASSERT_TRUE(reports.front());
  EXPECT_FALSE(reports.front()->message.empty());
  EXPECT_FALSE(reports.back()) << "the end of the streak is told without an error";
}

TEST_F(Autosave, TenChangesInOnePeriodGiveOneWrite) {
  {
    ConfigAutosave loop(target());
    // The first change wakes the loop, which then waits one period to gather the rest of the burst.
    live.fences.push_back(default_fence());
    dirty = true;
    clock.await_timed_waits(1);
    for (int change = 1; change < 10; ++change) {
      clock.advance(std::chrono::milliseconds{100});
      live.fences.push_back(default_fence());
      dirty = true;
    }
    clock.advance(autosave_period - std::chrono::milliseconds{900});
    while (copies == 0) std::this_thread::yield();
  }  // stopping the loop lets its save finish; it saves nothing more, nothing being dirty
  EXPECT_EQ(copies, 1);
  EXPECT_EQ(files.write_count(sub_config_path), 1);
  EXPECT_EQ(parse_config(files.content(sub_config_path))->fences.size(), 10u);
}

TEST_F(Autosave, AnIdleLoopTakesNoDeadlineUntilAChange) {
  ConfigAutosave loop(target());
  for (int change = 0; change < 3; ++change) {
    // Each await is met only by the wait that a change starts: an idle loop has no timed wait to count.
    live.fences.push_back(default_fence());
    dirty = true;
    clock.await_timed_waits(1);
    clock.advance(autosave_period);
    while (copies == change) std::this_thread::yield();
    while (dirty) std::this_thread::yield();
    clock.advance(10 * autosave_period);
  }
  EXPECT_EQ(copies, 3);
}

// Regression: the shutdown saved under the main lock while an autosave that had copied the configuration
// just before wrote its older copy over the shutdown's save.
TEST_F(Autosave, AnAutosaveHeldAfterItsCopyNeverReplacesTheFinalSave) {
  std::promise<void> copied;
  std::promise<void> release;
  AutosaveTarget held = target();
  held.copy_config = [&] {
    Config copy = live;
    copied.set_value();
    release.get_future().wait();
    return copy;
  };
  dirty = true;
  std::thread autosave([&held] { save_if_dirty(held); });
  copied.get_future().wait();

  // The shutdown's order: the flag first, then its save of the final state.
  live.fences.push_back(default_fence());
  final_save_begun = true;
  ASSERT_TRUE(save(live).ok());
  release.set_value();
  autosave.join();

  EXPECT_EQ(parse_config(files.content(sub_config_path))->fences.size(), 1u);
  EXPECT_EQ(files.write_count(sub_config_path), 1);
}

}  // namespace
}  // namespace orivane::config
