// The decoders and encoders on Windows: the system's own codecs through the platform seam. The pixel limit and the
// error wording are the same as with the libraries the Linux build uses.
#include <optional>
#include <string>

#include "imaging/decoders.hpp"
#include "imaging/encode.hpp"
#include "platform/picture_codecs.hpp"

namespace orivane::imaging {

namespace {

using platform::PictureChannels;
using platform::PictureFormat;

// CMYK shares the rgb answer only to give the case a layout; the check in decode_with_system
// answers such pictures with an error.
PixelLayout layout_of(PictureChannels channels) {
  switch (channels) {
    case PictureChannels::gray:
      return PixelLayout::gray;
    case PictureChannels::gray_alpha:
      return PixelLayout::gray_alpha;
    case PictureChannels::rgb:
    case PictureChannels::cmyk:
      return PixelLayout::rgb;
    case PictureChannels::rgba:
      break;
  }
  return PixelLayout::rgba;
}

// The reverse of layout_of for the four layouts an Image can have; CMYK is never produced. The
// rgba case leaves the switch so that the final return covers it.
PictureChannels channels_of(PixelLayout layout) {
  switch (layout) {
    case PixelLayout::gray:
      return PictureChannels::gray;
    case PixelLayout::gray_alpha:
      return PictureChannels::gray_alpha;
    case PixelLayout::rgb:
      return PictureChannels::rgb;
    case PixelLayout::rgba:
      break;
  }
  return PictureChannels::rgba;
}

// Shared body of the five decoders below. The platform decoder is handed a callback that judges
// the dimensions and channels, and the callback records its refusal in a local variable. That way
// a picture turned down by this module's own rules can be told apart from one the codec failed on,
// and each gets its own wording.
core::Result<DecodedImage> decode_with_system(PictureFormat format, ImageFormat image_format, std::string_view name,
                                              std::span<const std::uint8_t> bytes, DecodeLimits limits) {
  std::optional<core::Error> refusal;  // the check's own verdict, already worded for the user
  const auto check = [&](std::uint32_t width, std::uint32_t height, PictureChannels channels) -> core::Result<void> {
    // Size is judged before colour space, so an oversized CMYK picture is reported for its size.
    if (auto fits = detail::check_dimensions(width, height, limits); !fits) {
      refusal = fits.error();
    } else if (channels == PictureChannels::cmyk) {
      refusal = core::user_error("unsupported " + std::string(name) + " colour space: CMYK");
    }
    if (refusal) return *refusal;
    return core::ok();
  };
  auto picture = platform::decode_picture(format, bytes, check);
  if (!picture) {
    // The recorded refusal comes first, otherwise a picture over the limit could be reported as
    // corrupt. A missing codec is tested next, because it says nothing about the file's contents;
    // whatever remains is treated as corrupt data.
    if (refusal) return *refusal;
    if (picture.error().code == platform::no_system_codec) {
      return core::user_error("unsupported " + std::string(name) + ": " + picture.error().message);
    }
    return detail::corrupt(name, picture.error().message);
  }
  DecodedImage decoded{.layout = layout_of(picture->channels), .format = image_format};
  decoded.image.width = picture->width;
  decoded.image.height = picture->height;
  // The pixel buffer is moved, not copied; width, height and channels are separate members and are
  // read on their own.
  decoded.image.pixels = std::move(picture->rgba);
  return decoded;
}

// Hands over the four-channel pixels together with the channels to keep, so no packing is done
// here. A failure is reworded with the format's name in front.
core::Result<std::vector<std::uint8_t>> encode_with_system(PictureFormat format, std::string_view name,
                                                           const Image& image, PixelLayout layout, int quality) {
  auto encoded =
      platform::encode_picture(format, image.width, image.height, image.pixels, channels_of(layout), quality);
  if (!encoded) return core::user_error(std::string(name) + " encoding failed: " + encoded.error().message);
  return encoded;
}

}  // namespace

namespace detail {

core::Result<DecodedImage> decode_png(std::span<const std::uint8_t> bytes, DecodeLimits limits) {
  return decode_with_system(PictureFormat::png, ImageFormat::png, "PNG", bytes, limits);
}

core::Result<DecodedImage> decode_jpeg(std::span<const std::uint8_t> bytes, DecodeLimits limits) {
  return decode_with_system(PictureFormat::jpeg, ImageFormat::jpeg, "JPEG", bytes, limits);
}

core::Result<DecodedImage> decode_webp(std::span<const std::uint8_t> bytes, DecodeLimits limits) {
  return decode_with_system(PictureFormat::webp, ImageFormat::webp, "WebP", bytes, limits);
}

core::Result<DecodedImage> decode_bmp(std::span<const std::uint8_t> bytes, DecodeLimits limits) {
  return decode_with_system(PictureFormat::bmp, ImageFormat::bmp, "BMP", bytes, limits);
}

core::Result<DecodedImage> decode_ico(std::span<const std::uint8_t> bytes, DecodeLimits limits) {
  return decode_with_system(PictureFormat::ico, ImageFormat::ico, "ICO", bytes, limits);
}

}  // namespace detail

// Gray with alpha is answered as rgba here, whereas the libpng implementation keeps it. Callers
// that need to know the stored channels should ask this function instead of assuming the layout
// they requested.
PixelLayout stored_png_layout(PixelLayout layout) {
  return layout == PixelLayout::gray_alpha ? PixelLayout::rgba : layout;
}

// PNG is lossless, so the 0 merely fills the quality parameter.
core::Result<std::vector<std::uint8_t>> encode_png(const Image& image, PixelLayout layout) {
  return encode_with_system(PictureFormat::png, "PNG", image, layout, 0);
}

// JPEG has no alpha channel, so rgb is requested whatever the image's alpha bytes hold.
core::Result<std::vector<std::uint8_t>> encode_jpeg(const Image& image, int quality) {
  return encode_with_system(PictureFormat::jpeg, "JPEG", image, PixelLayout::rgb, quality);
}

}  // namespace orivane::imaging
