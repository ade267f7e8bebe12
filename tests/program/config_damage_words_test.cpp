// A config.json whose text did not read is told in the person's words: why, and what to mend in the kept copy.
#include "program/config_damage_words.hpp"

#include <gtest/gtest.h>

#include "config/json_form.hpp"

namespace orivane::program {
namespace {

// The text as the load describes it: a byte-order mark apart, and where the rest stopped reading.
config::UnreadableConfig unreadable_text(std::string_view text, bool byte_order_mark) {
  config::UnreadableConfig unreadable{.reason = {}, .kept_as = std::string(), .byte_order_mark = byte_order_mark};
  (void)config::parse_config(text, &unreadable.stopped_at);
  return unreadable;
}

// Regression: the notice said only "config.json 已损坏"; the reason was in the log alone, in the reader's English.
TEST(ConfigDamageWords, SayWhyTheTextDidNotReadAndWhatToMend) {
  struct Case {
    std::string_view text;
    bool byte_order_mark;
    std::string_view why;
    std::string_view mend;
  };
  const Case cases[] = {
      {R"({"version": 3})", true, "文件开头有字节顺序标记（BOM）", "将它另存为不带 BOM 的 UTF-8"},
      {"{\"version\": 3,\n \"fences\": [}", true,
       "文件开头有字节顺序标记（BOM）；此外第 2 行第 13 列，遇到了“}”，这里不合 JSON 的写法",
       "改正它的第 2 行，并将它另存为不带 BOM 的 UTF-8"},
      {R"({"version": 3, "fences": [{"title": "work")", false, "第 1 行第 42 列，文件就结束了，内容不完整",
       "改正它的第 1 行"},
      {"{\"fences\": [\n", false, "第 2 行开头，文件就结束了，内容不完整", "改正它的第 2 行"},
      {"{\"fences\": [{\"title\": \"\u5de5\u4f5c\"}],\n \"settings\": {\"iconSize\": 48.0}}", false,
       "第 2 行第 30 列，“settings.iconSize”的值是 48.0，这里应为不带小数点的非负整数", "改正它的第 2 行"},
      {R"({"version": "3"})", false, "第 1 行第 15 列，“version”的值是 \"3\"，这里应为不带小数点的非负整数",
       "改正它的第 1 行"},
      {R"({"fences": [{"style": null}]})", false, "第 1 行第 26 列，“fences[0].style”的值是 null，这里应为对象 {…}",
       "改正它的第 1 行"},
      {R"({"version": -1})", false, "第 1 行第 14 列，“version”的值 -1 超出了范围，这里应为不带小数点的非负整数",
       "改正它的第 1 行"},
      {R"({"theme": "a", "theme": "b"})", false, "第 1 行第 22 列，“theme”出现了两次", "改正它的第 1 行"},
      {R"({"ball": [1, 2, 3]})", false, "第 1 行第 17 列，“ball[2]”是多出来的元素", "改正它的第 1 行"},
      {"{} {}", false, "第 1 行第 4 列，完整的配置之后还有多余的内容“{}”", "改正它的第 1 行"},
      {R"({"ball": [1]})", false, "第 1 行第 12 列，“ball”的元素太少，这里应为两个整数组成的列表", "改正它的第 1 行"},
      {"[", false, "第 1 行第 1 列，文件就结束了，内容不完整", "改正它的第 1 行"},
      {"true", false, "第 1 行第 4 列，整个文件是 true，这里应为对象 {…}", "改正它的第 1 行"},
  };
  for (const Case& c : cases) {
    const auto unreadable = unreadable_text(c.text, c.byte_order_mark);
    EXPECT_EQ(why_the_text_did_not_read(unreadable), c.why) << c.text;
    EXPECT_EQ(what_to_mend(unreadable), c.mend) << c.text;
  }
}

}  // namespace
}  // namespace orivane::program
