#pragma once
// Pins: the dock's launch entries. The rules every pin passes (a launch target that exists or is URI-like,
// a name of at most 40 characters, no two pins with one target and arguments, at most 64 pins) and the
// edits the pin commands make to the configuration's pin list. The edits are plain functions of the list,
// so the commands only add the locking, the icon requests and the broadcast.

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "config/records.hpp"
#include "core/result.hpp"

namespace orivane::pins {

inline constexpr std::size_t max_pins = 64;
inline constexpr std::size_t max_pin_name_characters = 40;

// Whether a cleaned target can be launched (is_launch_target over the platform).
using LaunchTargetTest = std::function<bool(std::string_view target)>;

// What a target starts: a shortcut's own target and arguments; any other target is itself, with none.
struct StartedProgram {
  std::string target;
  std::string arguments;
};
using FollowShortcut = std::function<StartedProgram(std::string_view target)>;

// Trimmed, stripped of surrounding double quotes and trimmed again; refused when empty or not launchable.
core::Result<std::string> validate_launch_target(std::string_view target, const LaunchTargetTest& can_launch);
// Trimmed and cut to its first 40 characters; refused when empty.
core::Result<std::string> validate_pin_name(std::string_view name);
// The trimmed target lower-cased with "/" as "\", "|", and the trimmed arguments: equal keys are duplicates.
std::string pin_target_key(std::string_view target, std::string_view args);

// Two pins with equal keys start the same program: the followed target as Windows compares paths (normalised,
// case aside), "|", the shortcut's arguments and then the pin's.
std::string started_program_key(const StartedProgram& started, std::string_view args);

// The last component of the path without its last extension; the path itself when that is empty.
std::string default_pin_name(std::string_view path);

// Where a new pin comes from: a desktop item or a typed path.
struct PinSource {
  std::string target;
  std::string default_name;
  std::optional<std::string> icon;
};

struct NewPin {
  PinSource source;
  std::optional<std::string> name;
  std::optional<std::string> args;
  std::optional<std::size_t> index;
};

struct PinAddition {
  core::Result<config::Pin> pin;
  // On a refusal because the dock already starts the same program: that pin's id, so that the dock can show it.
  std::optional<std::string> already_there;
};

// Adds the pin to the list (at `index` when it is within the list, else at the end) and returns it. The pin is
// refused as a duplicate when a pin has its target key, or starts the same program once shortcuts are followed
// (a desktop shortcut to a pinned program). A refusal's message is the user's text and the list is unchanged.
PinAddition add_pin_to(std::vector<config::Pin>& pins, const NewPin& request, const LaunchTargetTest& can_launch,
                       const FollowShortcut& follow);

struct PinChange {
  std::string id;
  std::string name;
  std::string target;
  std::string args;
};

struct UpdatedPin {
  config::Pin pin;
  bool target_changed = false;  // its icon was cleared and must be drawn again
};

core::Result<UpdatedPin> apply_pin_update(std::vector<config::Pin>& pins, const PinChange& change,
                                          const LaunchTargetTest& can_launch);

// Removes the first pin with the id; nothing when none has it.
void remove_pin(std::vector<config::Pin>& pins, std::string_view id);

// The named pins first in the order named (unknown and repeated ids skipped), then the rest in their order.
void reorder_pins(std::vector<config::Pin>& pins, const std::vector<std::string>& ids);

}  // namespace orivane::pins
