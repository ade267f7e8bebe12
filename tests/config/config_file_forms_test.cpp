// config.json in the forms a person's own tools give it: a link to a file kept elsewhere, or a folder in its place.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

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
