// config.json in the forms a person's own tools give it: a link to a file kept elsewhere, or a folder in its place.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "config/autosave.hpp"
#include "config/files.hpp"
#include "config/json_form.hpp"
#include "config/load.hpp"
#include "config/save.hpp"
#include "core/manual_clock.hpp"
#include "support/sim_world.hpp"

namespace orivane::config {
namespace {

constexpr std::string_view linked_data_dir = "C:\\Users\\user\\AppData\\Local\\com.orivane.app";

std::string host_file_text(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// Regression: a config.json that is a symbolic link was replaced by a regular file at the first save, and the linked
// file stopped getting changes. The save now goes through the link: its twin beside the target, renamed over it.
TEST(ConfigFileForms, ALinkedConfigurationStaysALinkAndItsTargetGetsEverySave) {
  orivane::testing::SimWorld sim;
  const auto target = sim.host("C:\\Users\\user\\Documents\\settings\\orivane.json");
  const auto link = sim.host(std::string(linked_data_dir) + "\\config.json");
  sim.put("C:\\Users\\user\\Documents\\settings\\orivane.json", config_file_text(default_config()));
  std::filesystem::create_directories(link.parent_path());
  std::filesystem::create_symlink(target, link);

  Config changed = default_config();
  changed.fences.push_back(default_fence());
  ASSERT_TRUE(save_config(sim.platform().files, changed, linked_data_dir).ok());
  ASSERT_TRUE(std::filesystem::is_symlink(link));
  EXPECT_EQ(std::filesystem::read_symlink(link), target);
  EXPECT_EQ(host_file_text(target), config_file_text(changed));
  for (const auto& folder : {link.parent_path(), target.parent_path()}) {
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
      EXPECT_NE(entry.path().extension(), ".tmp") << entry.path();
    }
  }
  EXPECT_EQ(load_config(sim.platform().files, linked_data_dir).fences.size(), 1u);
}

// Regression: a config.json that is a link whose target is gone (a synced folder not there yet, a file moved) was set
// aside at start, so the link stayed broken when its target came back. It stays a link, and the saves make its target.
TEST(ConfigFileForms, ALinkWhoseTargetIsGoneStaysALinkAndTheSavesMakeItsTarget) {
  orivane::testing::SimWorld sim;
  core::ManualClock clock;
  const std::string target_path = "C:\\Users\\user\\Documents\\settings\\orivane.json";
  const auto target = sim.host(target_path);
  const auto link = sim.host(std::string(linked_data_dir) + "\\config.json");
  std::filesystem::create_directories(target.parent_path());
  std::filesystem::create_directories(link.parent_path());
  // Relative, as a link made inside a synced tree often is.
  const auto relative_target = std::filesystem::relative(target, link.parent_path());
  std::filesystem::create_symlink(relative_target, link);
  const auto entries_beside_link = [&] {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(link.parent_path())) {
      names.push_back(entry.path().filename().string());
    }
    return names;
  };

  std::optional<UnreadableConfig> unreadable;
  EXPECT_EQ(load_config(sim.platform().files, linked_data_dir, clock, &unreadable),
            load_config(sim.platform().files, "C:\\empty"));
  ASSERT_TRUE(unreadable) << "told at start";
  EXPECT_EQ(unreadable->form, UnreadableForm::missing_link_target);
  EXPECT_EQ(unreadable->link_target, target_path);
  EXPECT_EQ(entries_beside_link(), std::vector<std::string>{"config.json"}) << "nothing set aside";

  Config changed = default_config();
  changed.fences.push_back(default_fence());
  ASSERT_TRUE(save_config(sim.platform().files, changed, linked_data_dir, clock).ok());
  ASSERT_TRUE(std::filesystem::is_symlink(link));
  EXPECT_EQ(std::filesystem::read_symlink(link), relative_target);
  EXPECT_EQ(host_file_text(target), config_file_text(changed));
  EXPECT_EQ(entries_beside_link(), std::vector<std::string>{"config.json"});
  EXPECT_EQ(load_config(sim.platform().files, linked_data_dir).fences.size(), 1u);
}

// A target that comes back while the program runs on the defaults holds the person's settings: the first save keeps
// it aside before it replaces it.
TEST(ConfigFileForms, ALinksTargetThatComesBackBeforeTheFirstSaveIsKeptAside) {
  orivane::testing::SimWorld sim;
  core::ManualClock clock;
  const std::string target_path = "C:\\Users\\user\\Documents\\settings\\orivane.json";
  const auto link = sim.host(std::string(linked_data_dir) + "\\config.json");
  std::filesystem::create_directories(sim.host(target_path).parent_path());
  std::filesystem::create_directories(link.parent_path());
  std::filesystem::create_symlink(sim.host(target_path), link);
  (void)load_config(sim.platform().files, linked_data_dir, clock);

  Config theirs = default_config();
  theirs.fences.push_back(default_fence());
  sim.put(target_path, config_file_text(theirs));
  ASSERT_TRUE(save_config(sim.platform().files, default_config(), linked_data_dir, clock).ok());
  EXPECT_EQ(host_file_text(sim.host(std::string(linked_data_dir) + "\\config.json.bad-" +
                                    std::to_string(core::unix_seconds(clock)))),
            config_file_text(theirs));
  EXPECT_EQ(host_file_text(sim.host(target_path)), config_file_text(default_config()));
}

// A config.json linked into a folder that comes and goes, as a sync drive mounted or not, and what the person does.
enum class LinkAction { save, folder_goes, folder_comes_back, restart };

std::string action_name(LinkAction action) {
  switch (action) {
    case LinkAction::save:
      return "save";
    case LinkAction::folder_goes:
      return "folder goes";
    case LinkAction::folder_comes_back:
      return "folder comes back";
    case LinkAction::restart:
      return "restart";
  }
  return {};
}

// The configuration of the `number`th save: told by its one fence's title.
Config numbered(int number) {
  Config config = default_config();
  config.fences.push_back(default_fence());
  config.fences.back().title = "save " + std::to_string(number);
  return config;
}

std::optional<std::string> title_in(const std::string& text) {
  const auto parsed = parse_config(text);
  if (!parsed || parsed->fences.empty()) return std::nullopt;
  return parsed->fences.front().title;
}

// Runs one sequence and gives the first broken promise, none when every one held. Each start takes a data folder of a
// name never used before in this process (the folder moved there, the link inside it), as a new process would have no
// memory of the last one's saves.
std::optional<std::string> first_broken_promise(const std::vector<LinkAction>& actions) {
  static int folders_used = 0;
  orivane::testing::SimWorld sim;
  core::ManualClock clock;
  auto& files = sim.platform().files;
  const std::string local = "C:\\Users\\user\\AppData\\Local\\";
  std::string data_dir = local + "data-" + std::to_string(++folders_used);
  const auto synced = sim.host("C:\\Sync");
  const auto unmounted = sim.host("C:\\Unmounted");
  const auto target = synced / "orivane.json";
  std::filesystem::create_directories(synced);
  std::filesystem::create_directories(sim.host(data_dir));
  std::filesystem::create_symlink(target, sim.host(data_dir + "\\config.json"));

  bool mounted = true;
  int saves = 0;
  bool last_save_while_gone = false;
  for (const LinkAction action : actions) {
    clock.advance(std::chrono::seconds(1));
    switch (action) {
      case LinkAction::save:
        ++saves;
        last_save_while_gone = !mounted;
        if (auto saved = save_config(files, numbered(saves), data_dir, clock); !saved) {
          return "save " + std::to_string(saves) + " failed: " + saved.error().message;
        }
        if (mounted && title_in(host_file_text(target)) != "save " + std::to_string(saves)) {
          return "save " + std::to_string(saves) + " made while the folder is there is not in the link's target";
        }
        break;
      case LinkAction::folder_goes:
        if (mounted) std::filesystem::rename(synced, unmounted);
        mounted = false;
        break;
      case LinkAction::folder_comes_back:
        if (!mounted) std::filesystem::rename(unmounted, synced);
        mounted = true;
        break;
      case LinkAction::restart: {
        const std::string next = local + "data-" + std::to_string(++folders_used);
        std::filesystem::rename(sim.host(data_dir), sim.host(next));
        data_dir = next;
        const Config loaded = load_config(files, data_dir, clock);
        if (saves == 0) break;
        const std::string last = "save " + std::to_string(saves);
        const std::string taken = loaded.fences.empty() ? "the defaults" : loaded.fences.front().title;
        // The last save is out of reach only when it went through the link and the folder is gone now.
        if ((mounted || last_save_while_gone) && taken != last) {
          return "a start with the folder " + std::string(mounted ? "there" : "gone") + " takes " + taken +
                 " instead of " + last;
        }
        if (!mounted && !last_save_while_gone && taken != "the defaults") {
          return "a start while the folder is gone takes " + taken + ", older than " + last + " in the folder";
        }
        break;
      }
    }
    if (std::filesystem::read_symlink(sim.host(data_dir + "\\config.json")) != target) return "the link changed";
    if (!mounted && std::filesystem::exists(synced)) return "something was made where the folder was";
    if (saves == 0) continue;
    // The last save is somewhere on disk: the link's target (there or not), the copy beside the link, or one kept
    // aside.
    const std::string last = "save " + std::to_string(saves);
    bool found = title_in(host_file_text((mounted ? synced : unmounted) / "orivane.json")) == last;
    for (const auto& entry : std::filesystem::directory_iterator(sim.host(data_dir))) {
      if (entry.is_regular_file() && !entry.is_symlink())
        found = found || title_in(host_file_text(entry.path())) == last;
    }
    if (!found) return last + " is nowhere on disk";
  }
  return std::nullopt;
}

std::string sequence_text(const std::vector<LinkAction>& actions) {
  std::string text;
  for (const LinkAction action : actions) text += (text.empty() ? "" : ", ") + action_name(action);
  return text;
}

// Regression: a config.json linked into a folder that is gone made every save fail, and the session's work was lost
// at the quit; and once the folder was back before the next start, that start took the link's older file over the
// newer config.kept.json, and the next start with the folder gone took that copy, out of date by then. Whatever the
// order of saves, starts and the folder coming and going: no save fails, the link stays as made, nothing is made where
// the folder was, the last save is always on disk, a save while the folder is there lands in its target, and every
// start takes the last save when it can reach it, and no older one when it cannot.
TEST(ConfigFileForms, ALinkIntoAFolderThatComesAndGoesNeverLosesASave) {
  const unsigned first_seed = std::random_device{}();
  for (unsigned round = 0; round < 60; ++round) {
    const unsigned seed = first_seed + round;
    std::mt19937 random(seed);
    std::vector<LinkAction> actions;
    const int length = std::uniform_int_distribution<int>(1, 14)(random);
    for (int step = 0; step < length; ++step) {
      actions.push_back(static_cast<LinkAction>(std::uniform_int_distribution<int>(0, 3)(random)));
    }
    auto broken = first_broken_promise(actions);
    if (!broken) continue;
    // The shortest sequence still failing: drop one action at a time while it does.
    for (std::size_t at = 0; at < actions.size();) {
      auto shorter = actions;
      shorter.erase(shorter.begin() + static_cast<std::ptrdiff_t>(at));
      if (auto still = first_broken_promise(shorter)) {
        actions = std::move(shorter);
        broken = std::move(still);
      } else {
        ++at;
      }
    }
    FAIL() << "seed " << seed << ": " << *broken << "\n  after: " << sequence_text(actions);
  }
}

// A data folder whose config.json links into C:\Sync, which is there or not, with a config.kept.json beside the link.
struct LinkedFolder {
  orivane::testing::SimWorld sim;
  core::ManualClock clock;
  const std::string target = "C:\\Sync\\orivane.json";
  const std::string kept = std::string(linked_data_dir) + "\\config.kept.json";

  explicit LinkedFolder(bool folder_there) {
    std::filesystem::create_directories(sim.host(linked_data_dir));
    std::filesystem::create_symlink(sim.host(target), sim.host(std::string(linked_data_dir) + "\\config.json"));
    if (folder_there) std::filesystem::create_directories(sim.host(target).parent_path());
  }
  std::filesystem::path aside(std::string_view prefix) const {
    return sim.host(std::string(linked_data_dir) + "\\" + std::string(prefix) +
                    std::to_string(core::unix_seconds(clock)));
  }
};

// Regression: a damaged config.kept.json was taken for no copy at all, and the next save wrote over it without a copy
// set aside; and one older than config.json stayed, for the next start with the folder gone to take. A damaged copy is
// set aside and described as a damaged config.json is; one older than config.json, by the files' times, is set aside.
TEST(ConfigFileForms, AKeptCopyThatDoesNotReadOrIsOlderThanConfigJsonIsSetAsideAtStart) {
  struct Case {
    std::string name;
    bool folder_there;
    std::string kept_text;
    bool target_written_later;
    std::optional<std::string> title_taken;  // none: the defaults
    std::string_view aside_prefix;
    bool told_damaged;
  };
  const std::string damaged = "{\"version\": 3, \"fences\": [";
  const std::vector<Case> cases{
      {"a damaged copy beside a config.json that reads", true, damaged, false, "save 1", unreadable_kept_copy_prefix,
       true},
      {"a damaged copy in place of a link whose folder is gone", false, damaged, false, std::nullopt,
       unreadable_kept_copy_prefix, true},
      {"a copy older than config.json", true, config_file_text(numbered(2)), true, "save 1", older_kept_copy_prefix,
       false},
      {"a copy newer than config.json", true, config_file_text(numbered(2)), false, "save 2", "", false},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.name);
    LinkedFolder folder(test.folder_there);
    auto& files = folder.sim.platform().files;
    folder.sim.put(folder.kept, test.kept_text);
    const auto kept_time = std::filesystem::last_write_time(folder.sim.host(folder.kept));
    if (test.folder_there) {
      folder.sim.put(folder.target, config_file_text(numbered(1)));
      // Written a minute before or after the copy, as a sync from another computer may have it.
      std::filesystem::last_write_time(folder.sim.host(folder.target), test.target_written_later
                                                                           ? kept_time + std::chrono::minutes(1)
                                                                           : kept_time - std::chrono::minutes(1));
    }
    std::optional<UnreadableConfig> unreadable;
    std::optional<UnreadableConfig> damaged_copy;
    const Config loaded = load_config(files, linked_data_dir, folder.clock, &unreadable, &damaged_copy);
    EXPECT_EQ(loaded.fences.empty() ? std::nullopt : std::optional(loaded.fences.front().title), test.title_taken);
    if (!test.aside_prefix.empty()) {
      EXPECT_FALSE(files.exists(folder.kept)) << "left for a later start to take";
      EXPECT_EQ(host_file_text(folder.aside(test.aside_prefix)), test.kept_text);
    }
    ASSERT_EQ(damaged_copy.has_value(), test.told_damaged);
    if (damaged_copy) {
      EXPECT_EQ(damaged_copy->form, UnreadableForm::damaged_text);
      ASSERT_TRUE(damaged_copy->kept_as) << damaged_copy->kept_as.error().message;
      EXPECT_EQ(folder.sim.host(*damaged_copy->kept_as), folder.aside(test.aside_prefix));
      EXPECT_TRUE(damaged_copy->stopped_at) << "where the text stopped reading";
    }
    EXPECT_EQ(unreadable.has_value(), !test.folder_there) << "config.json itself is told only when its target is gone";
  }
}

// Regression: the saves went to config.kept.json without a word while the link's folder was gone; the person learnt
// of it at the next start at best. The save that begins to go there is told, once until the folder is back.
TEST(ConfigFileForms, TheSaveThatBeginsToGoBesideTheLinkIsTold) {
  LinkedFolder folder(true);
  auto& files = folder.sim.platform().files;
  core::DirtyFlag dirty;
  const std::atomic<bool> final_save_begun{false};
  int told = 0;
  const AutosaveTarget target{.files = files,
                              .data_dir = std::string(linked_data_dir),
                              .dirty = dirty,
                              .final_save_begun = final_save_begun,
                              .copy_config = [] { return numbered(1); },
                              .clock = folder.clock,
                              .report_kept_copy = [&told] { ++told; }};
  (void)load_config(files, linked_data_dir, folder.clock);
  const auto sync = folder.sim.host("C:\\Sync");
  const auto unmounted = folder.sim.host("C:\\Unmounted");
  // What is told after each save: through the link, then beside it twice, then through it and beside it again.
  const std::vector<std::pair<bool, int>> saves{{true, 0}, {false, 1}, {false, 1}, {true, 1}, {false, 2}};
  bool there = true;
  for (const auto& [folder_there, told_after] : saves) {
    if (there != folder_there)
      std::filesystem::rename(folder_there ? unmounted : sync, folder_there ? sync : unmounted);
    there = folder_there;
    dirty = true;
    const auto saved = save_if_dirty(target);
    ASSERT_TRUE(saved && *saved);
    EXPECT_EQ(told, told_after) << "after a save with the folder " << (folder_there ? "there" : "gone");
  }
}

// Regression: a config.json that is a folder gave the defaults at start without a word, and only the first save
// said that it failed, as every later save did. The start now sets the folder aside, untouched, and says so; the
// saves then work.
TEST(ConfigFileForms, AFolderInTheConfigurationsPlaceIsSetAsideAtStartAndTold) {
  orivane::testing::SimWorld sim;
  core::ManualClock clock;
  sim.put(std::string(linked_data_dir) + "\\config.json\\notes.txt", "the person's own");

  std::optional<UnreadableConfig> unreadable;
  EXPECT_EQ(load_config(sim.platform().files, linked_data_dir, clock, &unreadable),
            load_config(sim.platform().files, "C:\\empty"));
  ASSERT_TRUE(unreadable) << "told at start";
  ASSERT_TRUE(unreadable->kept_as.ok()) << unreadable->kept_as.error().message;
  const std::string aside =
      std::string(linked_data_dir) + "\\config.json.bad-" + std::to_string(core::unix_seconds(clock));
  EXPECT_EQ(*unreadable->kept_as, aside);
  EXPECT_EQ(host_file_text(sim.host(aside + "\\notes.txt")), "the person's own");

  ASSERT_TRUE(save_config(sim.platform().files, default_config(), linked_data_dir, clock).ok());
  EXPECT_TRUE(parse_config(host_file_text(sim.host(std::string(linked_data_dir) + "\\config.json"))));
}

}  // namespace
}  // namespace orivane::config
