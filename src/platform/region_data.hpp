#pragma once
// RGNDATA blocks as 32-bit words: the form in which a window's region is saved and given back exactly.
// Header: size of the header (32), kind (1: rectangles), rectangle count, byte size of the rectangles, bounding
// box (left, top, right, bottom); then each rectangle as left, top, right, bottom. Coordinates are signed.

#include <cstdint>
#include <span>

#include "core/result.hpp"
#include "platform/windows.hpp"

namespace orivane::platform {

inline constexpr std::size_t region_header_words = 8;

// The block of a region: each rectangle as it is, each other shape split into one rectangle per pixel row run.
RegionWords encode_region_data(const Region& region);

// The rectangles of a block; anything but a well-formed rectangle block (short header, wrong header size or
// kind, a count that does not match the words, an inverted rectangle) is an error that says what is wrong.
core::Result<Region> decode_region_data(std::span<const std::uint32_t> words);

// The bounding box of the region's shapes; an empty rectangle for an empty region.
Rect region_box(const Region& region);

}  // namespace orivane::platform
