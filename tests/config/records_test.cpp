#include "config/records.hpp"

#include <gtest/gtest.h>

#include "config/json_form.hpp"
#include "core/json/json.hpp"

namespace orivane::config {
namespace {

TEST(ConfigRecords, DefaultConfigIsWrittenWithEveryKeyInOrder) {
  const std::string text = config_file_text(default_config());
  std::size_t at = 0;
  for (const char* key : {"\"version\": 3", "\"theme\": \"minimal\"", "\"settings\": {", "\"fences\": []",
                          "\"widgets\": []", "\"learned\": {}", "\"ball\": null", "\"fencesVisible\": false",
                          "\"iconsHiddenByUs\": false", "\"initialized\": false", "\"pins\": []", "\"spaces\": [",
                          "\"activeSpace\": \"system\"", "\"systemDesktop\": \"\""}) {
    const std::size_t found = text.find(key, at);
    ASSERT_NE(found, std::string::npos) << key;
    at = found;
  }
  EXPECT_EQ(text.back(), '}');
}

TEST(ConfigRecords, DefaultSystemSpace) {
  const Config config = default_config();
  ASSERT_EQ(config.spaces.size(), 1u);
  const Space& system = config.spaces[0];
  EXPECT_EQ(system, default_system_space());
  EXPECT_EQ(system.id, "system");
  EXPECT_EQ(system.name, "系统");
  EXPECT_EQ(system.color, "#6b7390");
  EXPECT_TRUE(system.own_dock);
  EXPECT_FALSE(system.sync_system);
  EXPECT_FALSE(system.wallpaper.has_value());
}

TEST(ConfigRecords, FenceWithOnlyAnIdTakesTheFenceDefaults) {
  const auto config = parse_config(R"({"fences":[{"id":"fence-1"}]})");
  ASSERT_TRUE(config.ok()) << config.error().message;
  const Fence& fence = config->fences.at(0);
  Fence expected = default_fence();
  expected.id = "fence-1";
  EXPECT_EQ(fence, expected);
  EXPECT_EQ(fence.title, "新建框");
  EXPECT_EQ(fence.x, 80);
  EXPECT_EQ(fence.h, 220);
  EXPECT_NE(core::json::write_text(fence, core::json::Layout::compact)
                .find(R"("style":{"color":null,"opacity":null,"radius":null,"frost":null,"titleColor":null,)"
                      R"("iconSize":null,"image":null,"imageOpacity":null,"imageBlur":null})"),
            std::string::npos);
}

TEST(ConfigRecords, SpaceWithOnlyIdAndNameTakesEmptyValues) {
  const auto config = parse_config(R"({"spaces":[{"id":"system"},{"id":"a","name":"A"}]})");
  ASSERT_TRUE(config.ok()) << config.error().message;
  EXPECT_EQ(config->spaces.at(1), (Space{.id = "a", .name = "A"}));
  EXPECT_FALSE(config->spaces.at(0).own_dock);  // only normalisation gives the system space its dock
}

TEST(ConfigRecords, InsertSpaceFirstKeepsTheOthersInOrder) {
  std::vector<Space> spaces = {{.id = "a"}, {.id = "b"}};
  insert_space_first(spaces, default_system_space());
  ASSERT_EQ(spaces.size(), 3u);
  EXPECT_EQ(spaces[0].id, "system");
  EXPECT_EQ(spaces[1].id, "a");
  EXPECT_EQ(spaces[2].id, "b");
}

TEST(ConfigRecords, EqualityComparesNestedFields) {
  Config a = default_config();
  Config b = default_config();
  EXPECT_EQ(a, b);
  b.spaces[0].fences.push_back(default_fence());
  EXPECT_NE(a, b);
  a.spaces[0].fences.push_back(default_fence());
  a.spaces[0].fences[0].style.opacity = 0.5;
  EXPECT_NE(a, b);
}

}  // namespace
}  // namespace orivane::config
