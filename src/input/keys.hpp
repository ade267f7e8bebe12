#pragma once
// Virtual-key codes the hooks compare, and the program's own input marker.

#include <cstdint>

namespace orivane::input {

namespace vk {
inline constexpr std::uint32_t tab = 9, enter = 13, escape = 27;
inline constexpr std::uint32_t left = 37, up = 38, right = 39, down = 40;
inline constexpr std::uint32_t shift = 16, left_shift = 160, right_shift = 161;
inline constexpr std::uint32_t ctrl = 17, left_ctrl = 162, right_ctrl = 163;
inline constexpr std::uint32_t alt = 18, left_alt = 164, right_alt = 165;
inline constexpr std::uint32_t left_win = 91, right_win = 92;
inline constexpr std::uint32_t unassigned = 0xE8;  // no key has it: a harmless key between Alt down and up
}  // namespace vk

inline bool is_alt(std::uint32_t code) { return code == vk::alt || code == vk::left_alt || code == vk::right_alt; }
inline bool is_ctrl(std::uint32_t code) { return code == vk::ctrl || code == vk::left_ctrl || code == vk::right_ctrl; }
inline bool is_shift(std::uint32_t code) {
  return code == vk::shift || code == vk::left_shift || code == vk::right_shift;
}
inline bool is_win(std::uint32_t code) { return code == vk::left_win || code == vk::right_win; }

// Written into the extra information of every key the program injects, so that its own hook lets them be:
// "ORIV" in ASCII, a value no keyboard driver sets.
inline constexpr std::uint64_t input_marker = 0x4F524956;

}  // namespace orivane::input
