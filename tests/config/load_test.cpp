/*
 * Runs load_config on an in-memory file service with a clock the tests move by hand, then looks at
 * both the returned configuration and the files left behind. A load reads config.json, brings
 * older content up to date, writes that back if something changed, and normalises the settings
 * last, in memory only. Before old content is replaced its bytes go to a backup, and a text that
 * does not read is copied aside under a name carrying the clock's seconds. Some tests go on to
 * save_config, because what the load set aside decides whether the save has to keep a copy too.
 */
#include "config/load.hpp"

#include <gtest/gtest.h>

#include "config/files.hpp"
#include "config/json_form.hpp"
#include "config/normalize.hpp"
#include "config/save.hpp"
#include "core/manual_clock.hpp"
#include "memory_files.hpp"

namespace orivane::config {
namespace {

constexpr std::string_view data_dir = "C:\\data";
const std::string config_path = "C:\\data\\config.json";
const std::string v1_backup = "C:\\data\\config.v1.bak.json";
const std::string widgets_backup = "C:\\data\\config.widgets.bak.json";

// GoogleTest builds a new fixture for each test, so files and clock start fresh there; tests that
// loop over cases have to clear the files themselves.
class LoadConfig : public ::testing::Test {
 protected:
  Config load() { return load_config(files, data_dir, clock); }
  // Dereferences the result without checking it, so config.json must hold a readable configuration
  // when this is called.
  Config stored() { return *parse_config(files.content(config_path)); }

  testing::MemoryFiles files;
  core::ManualClock clock;
};

// What a load gives when it falls back to the defaults: they pass through normalize_settings like
// settings read from a file, so comparing with the bare default_config() would leave that step
// out.
Config normalized_default() {
  Config config = default_config();
  normalize_settings(config.settings, "");
  return config;
}

// The defaults reach the disk only with a later save, not by loading.
TEST_F(LoadConfig, MissingFileGivesDefaultsAndWritesNothing) {
  EXPECT_EQ(load(), normalized_default());
  EXPECT_TRUE(files.files.empty());
}

// Regression: a file that did not read gave the defaults without a word; its bytes were kept aside only by the
// first save, under a name nobody was told. They are kept at once now, and the load says why and where.
TEST_F(LoadConfig, UnreadableFileGivesDefaultsAndKeepsItsBytesAsideAtOnce) {
  for (const char* bytes : {"not json", R"({"fences": [{"style": null}]})", "\xEF\xBB\xBF{}", ""}) {
    files.files.clear();
    files.put(config_path, bytes);
    // Taken before the clock moves, so the copy has to carry the time of the load.
    const std::string aside = "C:\\data\\config.json.bad-" + std::to_string(core::unix_seconds(clock));
    std::optional<UnreadableConfig> unreadable;
    EXPECT_EQ(load_config(files, data_dir, clock, &unreadable), normalized_default()) << bytes;
    EXPECT_EQ(files.content(config_path), bytes) << "left as it is until a save replaces it";
    EXPECT_EQ(files.content(aside), bytes);
    ASSERT_TRUE(unreadable) << bytes;
    EXPECT_FALSE(unreadable->reason.message.empty());
    ASSERT_TRUE(unreadable->kept_as.ok()) << bytes;
    EXPECT_EQ(*unreadable->kept_as, aside);

    // The save that replaces it makes no second copy.
    clock.advance(std::chrono::seconds{1});
    ASSERT_TRUE(save_config(files, default_config(), data_dir, clock).ok());
    // The two files are config.json and the copy from the load. The clock has moved by a second,
    // so another copy would have a new name and raise the count to three.
    EXPECT_EQ(files.files.size(), 2u) << bytes;
  }
  // By now config.json holds what the last save wrote, so this load has nothing to report.
  std::optional<UnreadableConfig> unreadable;
  (void)load_config(files, data_dir, clock, &unreadable);
  EXPECT_FALSE(unreadable) << "a file that reads is nothing to tell";
}

// Regression: a text saved with a byte-order mark was told as damaged like any other, and nothing said where a text
// stopped reading. A mark is told apart from the rest, which is read as if the mark were not there, as an editor
// shows it.
TEST_F(LoadConfig, AnUnreadableTextTellsAByteOrderMarkApartFromWhereTheRestStopped) {
  struct Case {
    std::string bytes;
    bool byte_order_mark;
    std::optional<std::size_t> line_stopped;
  };
  const Case cases[] = {
      {"\xEF\xBB\xBF" + config_file_text(default_config()), true, std::nullopt},
      {"\xEF\xBB\xBF{\n\"version\": 3,\n}", true, 3},
      {"{\"version\": \"3\"}", false, 1},
  };
  for (const Case& c : cases) {
    files.files.clear();
    files.put(config_path, c.bytes);
    std::optional<UnreadableConfig> unreadable;
    (void)load_config(files, data_dir, clock, &unreadable);
    ASSERT_TRUE(unreadable) << c.bytes;
    EXPECT_EQ(unreadable->byte_order_mark, c.byte_order_mark) << c.bytes;
    // Reduces the optional position to an optional line, so that no position and a wrong line are
    // both caught by one comparison.
    EXPECT_EQ(unreadable->stopped_at ? std::optional(unreadable->stopped_at->line) : std::nullopt, c.line_stopped)
        << c.bytes;
    EXPECT_FALSE(unreadable->reason.message.empty()) << "the reader's own words, for the log";
  }
}

// A config.json that could be neither read nor set aside at start (another program held it) was replaced by the first
// save once it could be read, lost while the person had been told it would be kept. That save keeps it first.
TEST_F(LoadConfig, AFileNeitherReadNorSetAsideAtStartIsKeptBeforeASaveReplacesIt) {
  const std::string theirs = config_file_text(default_config());
  files.put(config_path, theirs);
  // Both switches are needed: the first makes reading config.json fail, but the in-memory copy
  // looks only at its target name, so the copy aside has to be failed by its own name.
  files.unreadable_names = {"config.json"};
  files.failing_names = {"config.json.bad-" + std::to_string(core::unix_seconds(clock))};
  std::optional<UnreadableConfig> unreadable;
  (void)load_config(files, data_dir, clock, &unreadable);
  ASSERT_TRUE(unreadable);
  EXPECT_EQ(unreadable->form, UnreadableForm::unreadable);
  EXPECT_FALSE(unreadable->kept_as.ok());

  files.unreadable_names.clear();
  files.failing_names.clear();
  clock.advance(std::chrono::seconds{1});
  ASSERT_TRUE(save_config(files, default_config(), data_dir, clock).ok());
  // The name carries the time of the save, one second after the load, because the copy tried at
  // load time never came to be.
  EXPECT_EQ(files.content("C:\\data\\config.json.bad-" + std::to_string(core::unix_seconds(clock))), theirs);
  clock.advance(std::chrono::seconds{1});
  ASSERT_TRUE(save_config(files, default_config(), data_dir, clock).ok());
  // The second save also runs at a new second, so a further copy would show up under this name.
  EXPECT_FALSE(files.has("C:\\data\\config.json.bad-" + std::to_string(core::unix_seconds(clock)))) << "kept once";
}

// Version 1 goes through every step: the sysmon widget becomes a status card with its monitor and
// position, the clock widget is dropped, the card's setting is switched on, and the fences and the
// ball are switched off although the file had them on. Both backups hold the untouched old bytes,
// so they are taken before the rewrite.
TEST_F(LoadConfig, VersionOneFoldsWidgetsKeepsBothBackupsAndRewrites) {
  const std::string old_bytes = R"({"version": 1, "fencesVisible": true, "settings": {"showBall": true},
    "widgets": [{"id": "w1", "kind": "sysmon", "monitor": "B", "x": 10, "y": 20},
                {"id": "w2", "kind": "clock", "x": 99}]})";
  files.put(config_path, old_bytes);
  const Config config = load();
  ASSERT_EQ(config.widgets.size(), 1u);
  const Widget& card = config.widgets[0];
  EXPECT_EQ(card.kind, "desktop-status");
  EXPECT_EQ(card.monitor, "B");
  EXPECT_EQ(card.x, 10);
  EXPECT_EQ(card.y, 20);
  EXPECT_TRUE(card.id.starts_with("status-1704067200000")) << card.id;  // the clock's time, then the counter
  EXPECT_EQ(card.style, FenceStyle{});
  EXPECT_TRUE(config.settings.show_desktop_status);
  EXPECT_FALSE(config.fences_visible);
  EXPECT_FALSE(config.settings.show_ball);
  EXPECT_EQ(config.version, 3u);
  EXPECT_EQ(files.content(v1_backup), old_bytes);
  EXPECT_EQ(files.content(widgets_backup), old_bytes);
  // Equal although the settings are normalised after the write, because the ones stored here need
  // no correction.
  EXPECT_EQ(stored(), config);
}

// The clock widget comes first in the list but has no part in the card, so x is 7 and not 5.
TEST_F(LoadConfig, StatusCardComesFromTheFirstSysmonWidget) {
  files.put(config_path, R"({"widgets": [{"kind": "clock", "x": 5}, {"kind": "sysmon", "x": 7}]})");
  EXPECT_EQ(load().widgets.at(0).x, 7);
}

// Only the version number moves; unlike version 1, the fences stay visible.
TEST_F(LoadConfig, VersionTwoIsRewrittenWithoutBackup) {
  files.put(config_path, R"({"version": 2, "fencesVisible": true})");
  const Config config = load();
  EXPECT_EQ(config.version, 3u);
  EXPECT_TRUE(config.fences_visible);
  EXPECT_EQ(stored().version, 3u);
  EXPECT_FALSE(files.has(v1_backup));
  EXPECT_FALSE(files.has(widgets_backup));
}

// A text without a version counts as current, so no row makes the version 1 backup. The widgets
// backup appears only when a retired widget is lost; dropping a second status card rewrites the
// file without one. A version above the current one is left as it is.
TEST_F(LoadConfig, WhatChangesAndWhatIsWritten) {
  struct Case {
    const char* name;
    const char* bytes;
    bool rewritten;
    bool widgets_backup;
  };
  const Case cases[] = {
      {"two status cards",
       R"({"widgets": [{"id": "a", "kind": "desktop-status"}, {"id": "b", "kind": "desktop-status"}]})", true, false},
      {"status card and a retired widget",
       R"({"widgets": [{"id": "a", "kind": "desktop-status"}, {"kind": "sysmon"}]})", true, true},
      {"another theme", R"({"theme": "glass"})", true, false},
      {"spaces out of order", R"({"spaces": [{"id": "a"}, {"id": "system", "ownDock": true}]})", true, false},
      {"nothing to change but settings", R"({"settings": {"pieHotkey": "nonsense", "liquid": {"amp": 99}}})", false,
       false},
      {"a newer version", R"({"version": 7})", false, false},
  };
  for (const Case& c : cases) {
    files.files.clear();
    // The write counts are kept apart from the files and would otherwise carry over from the row
    // before.
    files.writes.clear();
    files.put(config_path, c.bytes);
    const Config config = load();
    // An atomic save adds one to config.json's count when its temporary file is renamed; the write
    // of that file counts under its own name.
    EXPECT_EQ(files.write_count(config_path), c.rewritten ? 1 : 0) << c.name;
    EXPECT_EQ(files.has(widgets_backup), c.widgets_backup) << c.name;
    EXPECT_FALSE(files.has(v1_backup)) << c.name;
    if (!c.rewritten) {
      EXPECT_EQ(files.content(config_path), c.bytes) << c.name;
    }
  }
}

// With a card already present the sysmon widget is not turned into another one, and the setting
// stays off; it is the folding that switches it on.
TEST_F(LoadConfig, TwoStatusCardsKeepTheFirstWithoutTouchingTheSetting) {
  files.put(config_path, R"({"widgets": [{"id": "a", "kind": "desktop-status"}, {"id": "b", "kind": "desktop-status"},
                                         {"id": "c", "kind": "sysmon"}]})");
  const Config config = load();
  ASSERT_EQ(config.widgets.size(), 1u);
  EXPECT_EQ(config.widgets[0].id, "a");
  EXPECT_FALSE(config.settings.show_desktop_status);
}

// The other theme is there to force a rewrite; bad settings alone would leave the file untouched
// and show nothing about what gets written.
TEST_F(LoadConfig, SettingsAreNormalisedInMemoryOnly) {
  files.put(config_path, R"({"theme": "glass", "settings": {"pieHotkey": "nonsense", "liquid": {"amp": 99}}})");
  const Config config = load();
  EXPECT_EQ(config.settings.pie_hotkey, "Alt+Q");
  EXPECT_EQ(config.settings.liquid.amp, 10);
  EXPECT_EQ(stored().settings.pie_hotkey, "nonsense");  // written before normalisation; the next save brings it
  EXPECT_EQ(stored().theme, "minimal");
}

// Version 0 is also old enough for the version 1 backup. A backup that already exists counts as
// made, so the rewrite goes ahead.
TEST_F(LoadConfig, ExistingBackupIsNeverReplaced) {
  files.put(v1_backup, "first");
  files.put(config_path, R"({"version": 0})");
  load();
  EXPECT_EQ(files.content(v1_backup), "first");
  EXPECT_EQ(stored().version, 3u);
}

// Without its backup, config.json is the only place that still has the old content, so it must not
// be rewritten. The configuration in memory is migrated all the same.
TEST_F(LoadConfig, FailedBackupSkipsTheSaveButStillMigrates) {
  for (const char* backup_name : {"config.v1.bak.json", "config.widgets.bak.json"}) {
    // Files are cleared in each round, so the version 1 backup checked after the loop comes from
    // the second round, where the widgets backup fails.
    files.files.clear();
    files.failing_names = {backup_name};
    const std::string old_bytes = R"({"version": 1, "widgets": [{"kind": "sysmon"}]})";
    files.put(config_path, old_bytes);
    const Config config = load();
    EXPECT_EQ(config.version, 3u) << backup_name;
    EXPECT_EQ(config.widgets.at(0).kind, "desktop-status") << backup_name;
    EXPECT_EQ(files.content(config_path), old_bytes) << backup_name;
  }
  // The other backup is still written when the first one fails.
  EXPECT_EQ(files.content(v1_backup), R"({"version": 1, "widgets": [{"kind": "sysmon"}]})");
}

}  // namespace
}  // namespace orivane::config
