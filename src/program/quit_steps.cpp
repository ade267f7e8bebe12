/*
 * Runs the steps of the quit under a time limit and logs those that outlast it by name.
 */
#include "program/quit_steps.hpp"

#include "core/log.hpp"

namespace orivane::program {

bool run_quit_steps(std::vector<core::BoundedCall> steps, std::chrono::seconds limit) {
  const std::vector<std::string> left = core::run_within("quit-steps", limit, std::move(steps));
  if (left.empty()) return true;
  log_left_to_the_end(left, limit);
  return false;
}

void log_left_to_the_end(const std::vector<std::string>& what, std::chrono::seconds limit) {
  core::write_log("shutdown: still running after " + std::to_string(limit.count()) +
                  " s, left to the process's end: " + listed(what));
}

std::string listed(const std::vector<std::string>& names) {
  std::string text;
  // The comma goes before a name once there is text, so one name stands alone and no names give an
  // empty string.
  for (const auto& name : names) text += (text.empty() ? "" : ", ") + name;
  return text;
}

}  // namespace orivane::program
