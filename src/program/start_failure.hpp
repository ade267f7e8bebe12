#pragma once
// A start of the desktop application that cannot go on says why wherever the person may look, then ends with status
// 1: one line on standard error (a terminal's or a test's), a log line when the log is open, and a message box the
// person closes, since a program started from Explorer or at logon has no standard error anyone reads (the
// simulated world records the box). Every start failure takes this one path.

#include <string>
#include <string_view>

#include "platform/message_boxes.hpp"

namespace orivane::program {

struct StartFailure {
  std::string standard_error;  // one line, without its line feed
  std::string log_line;        // "<feature>: <fact>"
  std::string message;         // the person's, in their language
};

// "error while building Orivane: <reason>" on standard error, "start: <reason>" in the log.
StartFailure build_failure(std::string_view reason, std::string message);

// The title of the message box every start failure shows.
inline constexpr std::string_view start_failure_title = "Orivane 无法启动";

// `boxes` is none before the platform exists.
[[noreturn]] void end_failed_start(const StartFailure& failure, platform::MessageBoxes* boxes);

}  // namespace orivane::program
