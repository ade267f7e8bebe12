#pragma once
// A start of the desktop application that cannot go on says why wherever the person may look, then ends with status
// 1: its message on standard error (a terminal's or a test's), a log line when the log is open, and the same message
// in a box the person closes, since a program started from Explorer or at logon has no standard error anyone reads
// (the simulated world records the box). Every start failure takes this one path.

#include <string>
#include <string_view>

#include "platform/message_boxes.hpp"

namespace orivane::program {

struct StartFailure {
  std::string log_line;  // "<feature>: <fact>"
  // The person's, in their language: what went wrong and what they can do. One line, without its line feed.
  std::string message;
};

// "start: <reason>" in the log.
StartFailure build_failure(std::string_view reason, std::string message);

// The title of the message box every start failure shows.
inline constexpr std::string_view start_failure_title = "Orivane 无法启动";

// Says why, without ending: for a start that failed once its workers ran, which ends in order. `boxes` is none before
// the platform exists; the box is then the system's own, had without one (none in the simulated world).
void tell_failed_start(const StartFailure& failure, platform::MessageBoxes* boxes);

// Says why and ends with status 1.
[[noreturn]] void end_failed_start(const StartFailure& failure, platform::MessageBoxes* boxes);

}  // namespace orivane::program
