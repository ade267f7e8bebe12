#include "input/key_names.hpp"

#include <gtest/gtest.h>

namespace orivane::input {
namespace {

TEST(KeyNames, NameTheKeysAPersonKnowsAndReadTheirNamesBack) {
  const std::pair<std::uint32_t, std::string_view> known[] = {
      {164, "Left Alt"}, {18, "Alt"}, {81, "Q"},     {50, "2"},        {112, "F1"},        {135, "F24"},
      {9, "Tab"},        {27, "Esc"}, {97, "Num 1"}, {91, "Left Win"}, {1, "Left button"}, {0xE8, "0xE8"},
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

}  // namespace
}  // namespace orivane::input
