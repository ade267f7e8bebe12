#pragma once
// The system's own picture codecs (on Windows the Windows Imaging Component). The Windows build's imaging module
// decodes and encodes through these; the Linux build has no system codecs and uses its libraries instead, so only
// the Windows platform defines them.

#include <cstdint>
#include <functional>
#include <span>
#include <vector>

#include "core/result.hpp"

namespace orivane::platform {

enum class PictureFormat { png, jpeg, bmp, ico, webp };

// The channels a file stores, before its pixels are turned into 8-bit RGBA.
enum class PictureChannels { gray, gray_alpha, rgb, rgba, cmyk };

struct DecodedPicture {
  std::uint32_t width = 0;
  std::uint32_t height = 0;
  PictureChannels channels = PictureChannels::rgba;
  std::vector<std::uint8_t> rgba;  // rows top-down, no padding
};

// The error code of a format the system has no codec for (the Imaging Component's "component not found").
inline constexpr int no_system_codec = static_cast<int>(0x88982F50u);

// Sees the picture's size and stored channels before any pixel memory is taken; its error ends the decoding and is
// returned as it is.
using PictureCheck = std::function<core::Result<void>(std::uint32_t width, std::uint32_t height, PictureChannels)>;

// The first frame (for an icon file: the largest image) as RGBA.
core::Result<DecodedPicture> decode_picture(PictureFormat format, std::span<const std::uint8_t> bytes,
                                            const PictureCheck& check);

// `rgba` holds width * height * 4 bytes. PNG stores the channels asked for where the system's encoder can (grey with
// alpha becomes RGBA: the encoder has no such format); JPEG drops alpha and uses `jpeg_quality` (1 to 100).
core::Result<std::vector<std::uint8_t>> encode_picture(PictureFormat format, std::uint32_t width, std::uint32_t height,
                                                       std::span<const std::uint8_t> rgba, PictureChannels channels,
                                                       int jpeg_quality);

}  // namespace orivane::platform
