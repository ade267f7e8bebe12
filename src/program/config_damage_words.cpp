#include "program/config_damage_words.hpp"

#include <string_view>

namespace orivane::program {
namespace {

using core::json::FailureKind;

// The reader names what it takes by its type ("u32", "struct Fence"); the person knows the JSON that is written there.
std::string expected_in_words(std::string_view expected) {
  if (expected == "u32" || expected == "u64") return "不带小数点的非负整数";
  if (expected == "i32") return "不带小数点的整数";
  if (expected == "f64") return "数字";
  if (expected == "a boolean") return "true 或 false";
  if (expected == "a string") return "加引号的文字";
  if (expected == "a sequence") return "列表 […]";
  if (expected == "a map" || expected.starts_with("struct ")) return "对象 {…}";
  if (expected == "a tuple of size 2") return "两个整数组成的列表";
  return std::string(expected);
}

// The value the failure is about: a key path in the file, or the file as a whole.
std::string subject(const core::json::TextFailure& failure) {
  return failure.path.empty() ? std::string("整个文件") : "“" + failure.path + "”的值";
}

std::string what_was_met(const core::json::TextFailure& failure) {
  switch (failure.kind) {
    case FailureKind::not_json:
      return "遇到了“" + failure.met + "”，这里不合 JSON 的写法";
    case FailureKind::ends_early:
      return "文件就结束了，内容不完整";
    case FailureKind::trailing_text:
      return failure.met.empty() ? "完整的配置之后还有多余的内容" : "完整的配置之后还有多余的内容“" + failure.met + "”";
    case FailureKind::too_deep:
      return "括号嵌套超过了 128 层";
    case FailureKind::number_too_large:
      return "数字太大";
    case FailureKind::wrong_type:
      return subject(failure) + "是 " + failure.met + "，这里应为" + expected_in_words(failure.expected);
    case FailureKind::out_of_range:
      return subject(failure) + " " + failure.met + " 超出了范围，这里应为" + expected_in_words(failure.expected);
    case FailureKind::too_few_elements:
      return "“" + failure.path + "”的元素太少，这里应为" + expected_in_words(failure.expected);
    case FailureKind::too_many_elements:  // the path names the first element too many
      return "“" + failure.path + "”是多出来的元素";
    case FailureKind::repeated_key:
      return (failure.path.empty() ? std::string() : "“" + failure.path + "”里") + "“" + failure.met + "”出现了两次";
    case FailureKind::missing_key:
      return "缺少“" + failure.met + "”";
  }
  return failure.message;
}

}  // namespace

std::string where_reading_stopped(const core::json::TextFailure& failure) {
  const std::string line = "第 " + std::to_string(failure.line) + " 行";
  // Columns as an editor counts them, in characters. The text can end right after a line break: no column then.
  const std::string place =
      failure.column == 0 ? line + "开头" : line + "第 " + std::to_string(failure.character_column) + " 列";
  return place + "，" + what_was_met(failure);
}

std::string why_the_text_did_not_read(const config::UnreadableConfig& unreadable) {
  constexpr std::string_view mark = "文件开头有字节顺序标记（BOM）";
  if (!unreadable.stopped_at) return unreadable.byte_order_mark ? std::string(mark) : unreadable.reason.message;
  const std::string stopped = where_reading_stopped(*unreadable.stopped_at);
  return unreadable.byte_order_mark ? std::string(mark) + "；此外" + stopped : stopped;
}

std::string what_to_mend(const config::UnreadableConfig& unreadable) {
  std::string mend = unreadable.stopped_at ? "改正它的第 " + std::to_string(unreadable.stopped_at->line) + " 行" : "";
  if (unreadable.byte_order_mark) mend += (mend.empty() ? "" : "，并") + std::string("将它另存为不带 BOM 的 UTF-8");
  return mend.empty() ? "改正它" : mend;
}

}  // namespace orivane::program
