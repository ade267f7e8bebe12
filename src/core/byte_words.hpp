#pragma once
// Eight bytes of text handled as one little-endian word, for the routines that scan or map text a word at a
// time rather than byte by byte (the JSON writer's escaping, ASCII case mapping).

#include <bit>
#include <cstdint>
#include <cstring>

namespace orivane::core::byte_words {

static_assert(std::endian::native == std::endian::little, "the first byte in memory is the lowest");

inline constexpr std::uint64_t ones = 0x0101010101010101;  // 0x01 in every byte
inline constexpr std::uint64_t high_bits = ones * 0x80;    // the high bit of every byte

// As many bytes at `in` as `Bytes` holds (2, 4 or 8), wherever they lie, in the low end of a 64-bit word: a caller
// may shift them up within it.
template <typename Bytes>
std::uint64_t load(const char* in) {
  Bytes bytes;
  std::memcpy(&bytes, in, sizeof bytes);
  return bytes;
}

inline void store(char* out, std::uint64_t word) { std::memcpy(out, &word, sizeof word); }

}  // namespace orivane::core::byte_words
