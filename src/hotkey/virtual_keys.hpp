#pragma once
// The Windows virtual-key codes this program names, in one table, so that no module above the
// platform seam needs the system's headers to speak about keys.

#include <cstdint>

namespace orivane::hotkey::vk {

inline constexpr std::uint32_t space = 0x20;
inline constexpr std::uint32_t digit_0 = 0x30;   // "0" to "9" are 0x30 to 0x39, their ASCII codes
inline constexpr std::uint32_t letter_a = 0x41;  // "A" to "Z" are 0x41 to 0x5A, their ASCII codes
inline constexpr std::uint32_t f1 = 0x70;        // Fn is f1 + n - 1, up to F24
inline constexpr std::uint32_t f4 = f1 + 3;
inline constexpr std::uint32_t backquote = 0xC0;  // the key left of 1 on a US layout (VK_OEM_3)

inline constexpr std::uint32_t function_key_count = 24;

}  // namespace orivane::hotkey::vk
