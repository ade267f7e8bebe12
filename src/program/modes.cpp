/*
 * Maps the command line to one Mode value without touching the system. select_mode looks at the
 * switch, then a per-helper function checks the parent id at index 2 and, where needed, the path
 * at index 3. Bad arguments become a mode of their own for the taskbar guard and the hook relay.
 */
#include "program/modes.hpp"

#include "core/decimal.hpp"

namespace orivane::program {
namespace {

// The view points into the caller's strings, which is why the modes copy it into a std::string.
std::optional<std::string_view> argument(std::span<const std::string> arguments, std::size_t index) {
  if (index >= arguments.size()) return std::nullopt;
  return arguments[index];
}

// None covers both an absent argument and one that is not a valid id.
std::optional<std::uint32_t> parent_id_at(std::span<const std::string> arguments, std::size_t index) {
  const auto text = argument(arguments, index);
  return text ? parse_parent_id(*text) : std::nullopt;
}

Mode select_taskbar_guard(std::span<const std::string> arguments) {
  const auto parent_id = parent_id_at(arguments, 2);
  // The parent is checked first, so a switch with nothing after it reports "invalid parent", not
  // the missing path.
  if (!parent_id) return TaskbarGuardArgumentError{"invalid parent"};
  const auto recovery_path = argument(arguments, 3);
  if (!recovery_path) return TaskbarGuardArgumentError{"missing recovery path"};
  return TaskbarGuardMode{*parent_id, std::string(*recovery_path)};
}

Mode select_hook_relay(std::span<const std::string> arguments) {
  const auto parent_id = parent_id_at(arguments, 2);
  if (!parent_id) return HookRelayArgumentError{};
  return HookRelayMode{*parent_id};
}

// The desktop guard and the shell-menu host take a parent id and one path; without them the start is an
// ordinary start of the desktop application.
template <typename HelperMode>
Mode select_parent_and_path_helper(std::span<const std::string> arguments) {
  const auto parent_id = parent_id_at(arguments, 2);
  const auto path = argument(arguments, 3);
  // An empty path still counts as given; it is the absence of the argument that falls back.
  if (!parent_id || !path) return DesktopApplicationMode{};
  return HelperMode{*parent_id, std::string(*path)};
}

}  // namespace

std::optional<std::uint32_t> parse_parent_id(std::string_view text) { return core::parse_unsigned_decimal(text); }

Mode select_mode(std::span<const std::string> arguments) {
  const auto first = argument(arguments, 1);
  if (!first) return DesktopApplicationMode{};
  if (*first == "--help") return UsageMode{};
  if (*first == "--version") return VersionMode{};
  if (*first == "--taskbar-guard") return select_taskbar_guard(arguments);
  if (*first == "--hook-relay") return select_hook_relay(arguments);
  if (*first == "--desktop-guard") return select_parent_and_path_helper<DesktopGuardMode>(arguments);
  if (*first == "--shell-menu-host") return select_parent_and_path_helper<ShellMenuHostMode>(arguments);
  return DesktopApplicationMode{};
}

}  // namespace orivane::program
