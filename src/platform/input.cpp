#include "platform/input.hpp"

namespace orivane::platform {

bool is_extended_key(std::uint32_t vk) {
  switch (vk) {
    case 0x21:  // Page Up
    case 0x22:  // Page Down
    case 0x23:  // End
    case 0x24:  // Home
    case 0x25:  // Left
    case 0x26:  // Up
    case 0x27:  // Right
    case 0x28:  // Down
    case 0x2C:  // Print Screen
    case 0x2D:  // Insert
    case 0x2E:  // Delete
    case 0x5B:  // left Windows
    case 0x5C:  // right Windows
    case 0x5D:  // menu
    case 0x6F:  // keypad divide
    case 0x90:  // Num Lock
    case 0xA3:  // right Ctrl
    case 0xA5:  // right Alt
      return true;
    default:
      return vk >= 0xA6 && vk <= 0xB7;  // browser, volume and media keys
  }
}

}  // namespace orivane::platform
