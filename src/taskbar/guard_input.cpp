/*
 * Turns one line into a guard command, with stop for whatever it does not recognise.
 */
#include "taskbar/guard_input.hpp"

#include "core/text.hpp"

namespace orivane::taskbar {

GuardCommand parse_guard_line(std::optional<std::string_view> line) {
  using Kind = GuardCommand::Kind;
  if (!line || !core::is_valid_utf8(*line)) return {Kind::stop};
  const std::string_view command = core::trim(*line);
  if (command == "REVEAL") return {Kind::reveal};
  // The line is already trimmed, so "DOCK" followed by blanks alone stops.
  if (command.starts_with("DOCK ")) return {Kind::dock, command == "DOCK 1"};
  return {Kind::stop};
}

}  // namespace orivane::taskbar
