#pragma once
// A config.json whose text did not read, in the person's words: why (a byte-order mark their editor saved unseen, or
// the line and column where the reader stopped and what it met there), and what to mend in the kept copy so that it
// can take config.json's place again.

#include <string>

#include "config/load.hpp"
#include "core/json/text_events.hpp"

namespace orivane::program {

// Where the reader stopped and what it met: "第 5 行第 17
// 列，“settings.iconSize”的值是 48.0，这里应为不带小数点的整数".
std::string where_reading_stopped(const core::json::TextFailure& failure);

// Why the text did not read, as one clause: "文件开头有字节顺序标记（BOM）", where reading stopped, or both.
std::string why_the_text_did_not_read(const config::UnreadableConfig& unreadable);

// What to do to the kept copy before it can replace config.json: "将它另存为不带 BOM 的 UTF-8", "改正它的第 5 行", or
// both.
std::string what_to_mend(const config::UnreadableConfig& unreadable);

}  // namespace orivane::program
