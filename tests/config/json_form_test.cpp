/*
 * Feeds JSON texts to the configuration reader and compares the records it returns, or the error
 * text, with expected ones. parse_config takes the text of a whole file and reports where it
 * stopped, while the read_*_arg functions take a JSON value that is already parsed and so give the
 * reason alone. In both, a missing key takes its default, an unknown key is skipped and a value of
 * the wrong type fails the whole read. One test goes the other way, through config_file_text and
 * back, and pins the written layout.
 */
#include "config/json_form.hpp"

#include <gtest/gtest.h>

#include <boost/json/parse.hpp>

namespace orivane::config {
namespace {

// The second text puts white space on both sides of the object and nests values under an unknown
// key, so skipping a key has to consume its whole value.
TEST(ParseConfig, EmptyOrUnknownObjectIsTheDefaultConfig) {
  for (const char* text : {"{}", " \r\n\t{\"extra\": [1, {\"deep\": null}]} \n"}) {
    const auto config = parse_config(text);
    ASSERT_TRUE(config.ok()) << text << ": " << config.error().message;
    EXPECT_EQ(*config, default_config()) << text;
  }
}

// A record may be an array whose elements fill its fields in order, and both forms can be mixed:
// here settings is an object inside an array. The inner ["f1", "Docs"] fills a fence's id and
// title and stops there.
TEST(ParseConfig, ArrayFormReadsValuesInKeyOrder) {
  const auto config = parse_config(R"([2, "glass", {"frost": false}, [["f1", "Docs"]]])");
  ASSERT_TRUE(config.ok()) << config.error().message;
  EXPECT_EQ(config->version, 2u);
  EXPECT_EQ(config->theme, "glass");
  EXPECT_FALSE(config->settings.frost);
  ASSERT_EQ(config->fences.size(), 1u);
  EXPECT_EQ(config->fences[0].title, "Docs");
  EXPECT_EQ(config->fences[0].x, 80);                  // positions left out take the defaults
  EXPECT_EQ(config->spaces, default_config().spaces);  // ... on every level
}

// The expected record starts from the defaults and changes two fields, so the comparison also
// proves that giving only amp leaves the other liquid values at their defaults.
TEST(ParseConfig, PartialRecordsKeepTheirOwnDefaults) {
  const auto config = parse_config(R"({"settings": {"frost": false, "liquid": {"amp": 9}}})");
  ASSERT_TRUE(config.ok()) << config.error().message;
  Settings expected = default_settings();
  expected.frost = false;
  expected.liquid.amp = 9;
  EXPECT_EQ(config->settings, expected);
}

// Reading checks types only; bounding is a later step, as normalize_settings turns the 7 slots
// kept here into 8. The interval is the largest 64-bit unsigned value and must survive exactly. In
// a map such as learned a repeated key is allowed and the last value wins, whereas a repeated
// record field is an error.
TEST(ParseConfig, ValuesAreReadAsTheyAreWithoutClamping) {
  const auto config = parse_config(
      R"({"settings": {"pieSlots": 7, "frostBlur": 500, "sysmonIntervalMs": 18446744073709551615,
          "accent": null, "pieItems": [], "theme": "x"}, "ball": [10, -20],
          "learned": {"k": "a", "k": "b"}})");
  ASSERT_TRUE(config.ok()) << config.error().message;
  EXPECT_EQ(config->settings.pie_slots, 7u);
  EXPECT_EQ(config->settings.frost_blur, 500u);
  EXPECT_EQ(config->settings.sysmon_interval_ms, 18446744073709551615u);
  EXPECT_FALSE(config->settings.accent.has_value());
  ASSERT_TRUE(config->settings.pie_items.has_value());  // present though empty
  EXPECT_TRUE(config->settings.pie_items->empty());
  EXPECT_EQ(config->ball, (std::array<std::int32_t, 2>{10, -20}));
  EXPECT_EQ(config->learned.at("k"), "b");
}

TEST(ParseConfig, OneBadValueMakesTheWholeFileUnreadable) {
  // The message is looked for as a part of the error text, so a row may leave out the position
  // that parse_config adds.
  struct Case {
    const char* text;
    const char* message;
  };
  const Case cases[] = {
      {R"({"fences": [{"style": null}]})", "invalid type: null, expected struct FenceStyle at line 1"},
      {R"({"version": "3"})", "invalid type: string \"3\", expected u32 at line 1"},
      {R"({"version": -1})", "invalid value: integer `-1`, expected u32 at line 1"},
      {R"({"settings": {"iconSize": 48.0}})", "invalid type: floating point `48.0`, expected u32 at line 1"},
      {R"({"settings": {"iconSize": 4294967296}})", "invalid value: integer `4294967296`, expected u32"},
      {R"({"ball": [10]})", "invalid length 1, expected a tuple of size 2"},
      {R"({"ball": [1, 2, 3]})", "trailing characters"},
      {R"({"theme": "a", "theme": "b"})", "duplicate field `theme`"},
      {R"({"fences": {}})", "invalid type: map, expected a sequence"},
      {R"({"learned": {"k": 1}})", "invalid type: integer `1`, expected a string"},
      {"\xEF\xBB\xBF{}", ""},
      {"{} {}", ""},
      {"", ""},
      {R"({"settings": {"frost": true)", ""},
  };
  for (const Case& c : cases) {
    const auto config = parse_config(c.text);
    ASSERT_FALSE(config.ok()) << c.text;
    EXPECT_NE(config.error().message.find(c.message), std::string::npos)
        << c.text << " gave: " << config.error().message;
  }
}

// The 200 nested arrays sit under an unknown key, so the depth limit has to hold for skipped
// values too.
TEST(ParseConfig, NestingDeeperThanTheLimitFails) {
  const std::string deep = R"({"extra": )" + std::string(200, '[') + std::string(200, ']') + "}";
  EXPECT_FALSE(parse_config(deep).ok());
}

// Equality after reading back would not notice a change of layout, so the text is searched as
// well: two spaces of indent, one array element per line, 1.0 keeping its decimal, and an empty
// pie slot written as null.
TEST(ParseConfig, WrittenTextReadsBackEqual) {
  Config config = default_config();
  config.ball = std::array<std::int32_t, 2>{-5, 7};
  config.learned["c:\\x.lnk"] = "games";
  config.settings.accent = "#ff0000";
  config.settings.pie_items = std::vector<std::optional<PieEntry>>{PieEntry{"action", "fences"}, std::nullopt};
  Fence fence = default_fence();
  fence.title = "引号 \" \\ \n\t\x01 /";
  fence.x = 0.1;
  fence.style.icon_size = 64;
  config.fences.push_back(fence);
  config.widgets.push_back({.id = "status-1", .kind = "desktop-status", .x = 3.5});
  config.spaces.push_back({.id = "s2", .fences = {fence}, .pins = {{.id = "pin-1", .icon = "C:\\i.png"}}});
  const std::string text = config_file_text(config);
  const auto read = parse_config(text);
  ASSERT_TRUE(read.ok()) << read.error().message;
  EXPECT_EQ(*read, config);
  EXPECT_NE(text.find(R"("title": "引号 \" \\ \n\t\u0001 /")"), std::string::npos);
  EXPECT_NE(text.find("\"animSpeed\": 1.0,"), std::string::npos);
  EXPECT_NE(text.find("\"ball\": [\n    -5,\n    7\n  ],"), std::string::npos);
  EXPECT_NE(text.find("\"pieItems\": [\n      {\n        \"kind\": \"action\",\n        \"id\": \"fences\"\n      },\n"
                      "      null\n    ],"),
            std::string::npos);
}

// The readers get nothing but the argument, so a key left out cannot keep its stored value: a
// caller that wants to change one field has to send the whole record.
TEST(CommandArguments, MissingKeysTakeTheRecordDefaultsNotTheStoredValues) {
  const auto settings = read_settings_arg(boost::json::parse(R"({"frost": false, "accent": null, "theme": "x"})"));
  ASSERT_TRUE(settings.ok()) << settings.error().message;
  Settings expected = default_settings();
  expected.frost = false;
  EXPECT_EQ(*settings, expected);

  const auto fence = read_fence_arg(boost::json::parse(R"({"id": "fence-1", "y": 5, "items": ["a"]})"));
  ASSERT_TRUE(fence.ok()) << fence.error().message;
  EXPECT_EQ(fence->title, "新建框");
  EXPECT_EQ(fence->x, 80);
  EXPECT_EQ(fence->y, 5);
  EXPECT_EQ(fence->style, FenceStyle{});
  EXPECT_EQ(fence->items, std::vector<std::string>{"a"});

  const auto widget = read_widget_arg(boost::json::parse(R"({"kind": "desktop-status"})"));
  ASSERT_TRUE(widget.ok()) << widget.error().message;
  EXPECT_EQ(*widget, (Widget{.kind = "desktop-status"}));
}

TEST(CommandArguments, BadArgumentsGiveTheReaderText) {
  EXPECT_EQ(read_fence_arg(boost::json::parse(R"({"style": null})")).error().message,
            "invalid type: null, expected struct FenceStyle");
  EXPECT_EQ(read_settings_arg(boost::json::parse("7")).error().message,
            "invalid type: integer `7`, expected struct Settings");
  // The first six elements fit the fields of a widget; the seventh is one too many, and the
  // message gives the full length of the array.
  EXPECT_EQ(read_widget_arg(boost::json::parse(R"(["a", "b", "c", 1, 2, {}, 9])")).error().message,
            "invalid length 7, expected fewer elements in array");
  EXPECT_EQ(read_settings_arg(boost::json::parse(R"({"pieSlots": -1})")).error().message,
            "invalid value: integer `-1`, expected u32");
}

}  // namespace
}  // namespace orivane::config
