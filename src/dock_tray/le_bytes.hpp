#pragma once
// Little-endian fields of the records other processes hand us as raw bytes; the caller checks the length first.

#include <cstdint>
#include <span>
#include <string>

namespace orivane::dock_tray {

inline std::uint32_t read_u32(std::span<const std::uint8_t> bytes, std::size_t at) {
  return std::uint32_t{bytes[at]} | (std::uint32_t{bytes[at + 1]} << 8) | (std::uint32_t{bytes[at + 2]} << 16) |
         (std::uint32_t{bytes[at + 3]} << 24);
}

inline std::uint64_t read_u64(std::span<const std::uint8_t> bytes, std::size_t at) {
  return std::uint64_t{read_u32(bytes, at)} | (std::uint64_t{read_u32(bytes, at + 4)} << 32);
}

// Every whole UTF-16 unit of the bytes, in order.
inline std::u16string read_utf16(std::span<const std::uint8_t> bytes) {
  std::u16string units(bytes.size() / 2, u'\0');
  for (std::size_t i = 0; i < units.size(); ++i) {
    units[i] = static_cast<char16_t>(bytes[2 * i] | (bytes[2 * i + 1] << 8));
  }
  return units;
}

}  // namespace orivane::dock_tray
