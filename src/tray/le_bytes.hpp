#pragma once
// Little-endian fields of the records other processes hand us as raw bytes; the caller checks the length first.

#include <cstdint>
#include <span>

namespace orivane::tray {

inline std::uint32_t read_u32(std::span<const std::uint8_t> bytes, std::size_t at) {
  return std::uint32_t{bytes[at]} | (std::uint32_t{bytes[at + 1]} << 8) | (std::uint32_t{bytes[at + 2]} << 16) |
         (std::uint32_t{bytes[at + 3]} << 24);
}

inline std::uint64_t read_u64(std::span<const std::uint8_t> bytes, std::size_t at) {
  return std::uint64_t{read_u32(bytes, at)} | (std::uint64_t{read_u32(bytes, at + 4)} << 32);
}

}  // namespace orivane::tray
