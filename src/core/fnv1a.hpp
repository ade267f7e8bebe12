#pragma once
// FNV-1a, 64 bits: a quick fingerprint of bytes for caches that only need to notice a change.

#include <cstdint>
#include <span>

namespace orivane::core {

inline std::uint64_t fnv1a64(std::span<const std::uint8_t> bytes) {
  std::uint64_t hash = 0xcbf29ce484222325ull;
  for (const std::uint8_t byte : bytes) {
    hash ^= byte;
    hash *= 0x100000001b3ull;
  }
  return hash;
}

}  // namespace orivane::core
