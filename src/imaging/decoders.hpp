#pragma once
// The per-format decoders behind decode_image, and the checks they share.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "core/result.hpp"
#include "imaging/decode.hpp"

namespace orivane::imaging::detail {

core::Result<DecodedImage> decode_png(std::span<const std::uint8_t> bytes, DecodeLimits limits);
core::Result<DecodedImage> decode_jpeg(std::span<const std::uint8_t> bytes, DecodeLimits limits);
core::Result<DecodedImage> decode_webp(std::span<const std::uint8_t> bytes, DecodeLimits limits);
core::Result<DecodedImage> decode_bmp(std::span<const std::uint8_t> bytes, DecodeLimits limits);
// The largest picture of an icon file.
core::Result<DecodedImage> decode_ico(std::span<const std::uint8_t> bytes, DecodeLimits limits);

// Zero-sized images and those over the limit are refused here, before their pixels are allocated.
core::Result<void> check_dimensions(std::uint64_t width, std::uint64_t height, DecodeLimits limits);

core::Error corrupt(std::string_view format, std::string_view reason);

// A little-endian number of `size` bytes at `offset`, which the caller has checked lies within `bytes`.
std::uint32_t read_le(std::span<const std::uint8_t> bytes, std::size_t offset, std::size_t size);

}  // namespace orivane::imaging::detail
