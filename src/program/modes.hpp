#pragma once
// The roles of the one executable, chosen by the first command-line argument: four helper processes that
// each serve one main process, the usage or the version for a person who asks, or the desktop application. The
// choice is a pure function of the arguments.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>

namespace orivane::program {

struct DesktopApplicationMode {
  bool operator==(const DesktopApplicationMode&) const = default;
};

// `--help`: the usage, then status 0.
struct UsageMode {
  bool operator==(const UsageMode&) const = default;
};

// `--version`: the version, then status 0.
struct VersionMode {
  bool operator==(const VersionMode&) const = default;
};

struct TaskbarGuardMode {
  std::uint32_t parent_id = 0;
  std::string recovery_path;
  bool operator==(const TaskbarGuardMode&) const = default;
};

// `--taskbar-guard` with unusable arguments: the guard reports `reason` and exits with 1.
struct TaskbarGuardArgumentError {
  std::string reason;
  bool operator==(const TaskbarGuardArgumentError&) const = default;
};

struct HookRelayMode {
  std::uint32_t parent_id = 0;
  bool operator==(const HookRelayMode&) const = default;
};

// `--hook-relay` without a valid parent id: exit 1 without a word.
struct HookRelayArgumentError {
  bool operator==(const HookRelayArgumentError&) const = default;
};

struct DesktopGuardMode {
  std::uint32_t parent_id = 0;
  std::string data_dir;
  bool operator==(const DesktopGuardMode&) const = default;
};

struct ShellMenuHostMode {
  std::uint32_t parent_id = 0;
  std::string menu_icon_folder;
  bool operator==(const ShellMenuHostMode&) const = default;
};

using Mode = std::variant<DesktopApplicationMode, UsageMode, VersionMode, TaskbarGuardMode, TaskbarGuardArgumentError,
                          HookRelayMode, HookRelayArgumentError, DesktopGuardMode, ShellMenuHostMode>;

// `arguments[0]` is the executable; switches match argument 1 exactly, with case. Arguments after the ones
// a mode takes are ignored.
Mode select_mode(std::span<const std::string> arguments);

// A parent process id: an optional "+" and one or more decimal digits, at most 4294967295.
std::optional<std::uint32_t> parse_parent_id(std::string_view text);

}  // namespace orivane::program
