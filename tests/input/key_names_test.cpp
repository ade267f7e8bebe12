#include "input/key_names.hpp"

#include <gtest/gtest.h>

#include <boost/json.hpp>
#include <string>
#include <vector>

namespace orivane::input {
namespace {

TEST(KeyNames, NameTheKeysAPersonKnowsAndReadTheirNamesBack) {
  const std::pair<std::uint32_t, std::string_view> known[] = {
      {164, "Left Alt"}, {18, "Alt"}, {81, "Q"},     {50, "2"},        {112, "F1"},        {135, "F24"},
      {9, "Tab"},        {27, "Esc"}, {97, "Num 1"}, {91, "Left Win"}, {1, "Left button"}, {0xE8, "Menu mask key"},
      {0x07, "0x07"},
  };
  for (const auto& [vk, name] : known) {
    EXPECT_EQ(key_display_name(vk), name) << vk;
    EXPECT_EQ(key_code_named(name), vk) << name;
  }
  // Every code's name leads back to it alone, so a name typed on the control page means one key.
  for (std::uint32_t vk = 1; vk <= 255; ++vk) EXPECT_EQ(key_code_named(key_display_name(vk)), vk) << vk;
  EXPECT_EQ(key_code_named(" left alt "), 164U);
  EXPECT_EQ(key_code_named("2"), 50U) << "a name before a number: the key 2, not the right button's code";
  EXPECT_EQ(key_code_named("164"), 164U);
  EXPECT_EQ(key_code_named("300"), 300U) << "a number is left to the world to judge";
  EXPECT_EQ(key_code_named("Alt+Q"), std::nullopt);
  EXPECT_EQ(key_code_named(""), std::nullopt);
}

// The fault: the control page's verdicts showed "Q down" for the pie's Alt+Q, and the key the program types behind
// Alt's release as "0xE8".
TEST(KeyNames, NameEachDeliveredKeyAsThePersonPressedIt) {
  auto delivered = boost::json::parse(R"([
    {"key": 164, "up": false}, {"key": 81, "up": false}, {"key": 81, "up": true},
    {"key": 162, "up": false}, {"key": 50, "up": false}, {"key": 162, "up": true}, {"key": 164, "up": true},
    {"key": 232, "up": false, "injected": true}, {"key": 164, "up": true, "injected": true},
    {"key": 27, "up": false}, {"mouse": "left", "up": false}, {"event": 7}
  ])")
                       .as_array();
  name_chords(delivered);
  std::vector<std::string> chords;
  for (const auto& entry : delivered) {
    const auto* chord = entry.as_object().if_contains("chord");
    chords.push_back(chord != nullptr ? std::string(chord->as_string()) : "-");
  }
  EXPECT_EQ(chords, (std::vector<std::string>{"Left Alt", "Alt+Q", "Alt+Q", "Left Ctrl", "Ctrl+Alt+2", "Left Ctrl",
                                              "Left Alt", "Menu mask key", "Left Alt", "Esc", "-", "-"}));
}

}  // namespace
}  // namespace orivane::input
