#include "program/start_failure.hpp"

#include <cstdlib>
#include <iostream>

#include "core/log.hpp"

namespace orivane::program {

StartFailure build_failure(std::string_view reason, std::string message) {
  return {"start: " + std::string(reason), std::move(message)};
}

void tell_failed_start(const StartFailure& failure, platform::MessageBoxes* boxes) {
  std::cerr << failure.message << std::endl;
  core::write_log(failure.log_line);  // held until the log is open, lost when it never is
  // Before the platform exists the system's box is still had: a start from Explorer has no standard error.
  if (boxes != nullptr) {
    boxes->show(start_failure_title, failure.message, platform::MessageKind::error);
  } else {
    platform::show_message_without_platform(start_failure_title, failure.message, platform::MessageKind::error);
  }
}

void end_failed_start(const StartFailure& failure, platform::MessageBoxes* boxes) {
  tell_failed_start(failure, boxes);
  std::exit(1);
}

}  // namespace orivane::program
