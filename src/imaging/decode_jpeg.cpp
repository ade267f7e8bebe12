/*
 * Decodes a JPEG to RGBA with libjpeg, which reports errors by a long jump instead of a return
 * value. read_jpeg makes the decoding calls and destroys the decompressor on each way out, while
 * decode_jpeg owns the image and error record that must outlive a jump.
 */
#include <array>
#include <cstddef>
#include <optional>

#include "imaging/decoders.hpp"
#include "imaging/jpeg_errors.hpp"

namespace orivane::imaging::detail {

namespace {

constexpr std::size_t rows_per_read = 16;

// Everything with a destructor lives in the caller, so that libjpeg's jump back skips none.
std::optional<core::Error> read_jpeg(std::span<const std::uint8_t> bytes, DecodeLimits limits, DecodedImage& out,
                                     JpegErrors& errors) {
  jpeg_decompress_struct info{};
  info.err = install_jpeg_errors(errors);
  // A later libjpeg error comes back to this point with a nonzero value, so this must precede the
  // calls that can fail.
  if (setjmp(errors.jump)) {
    jpeg_destroy_decompress(&info);
    return corrupt("JPEG", errors.message);
  }
  jpeg_create_decompress(&info);
  jpeg_mem_src(&info, bytes.data(), bytes.size());
  jpeg_read_header(&info, TRUE);
  const std::uint32_t width = info.image_width;
  const std::uint32_t height = info.image_height;
  if (!check_dimensions(width, height, limits)) {
    jpeg_destroy_decompress(&info);
    return check_dimensions(width, height, limits).error();
  }
  // libjpeg has no conversion from these colour spaces to RGBA, so they are refused before
  // decompression starts.
  if (info.jpeg_color_space == JCS_CMYK || info.jpeg_color_space == JCS_YCCK) {
    jpeg_destroy_decompress(&info);
    return core::user_error("unsupported JPEG colour space: CMYK");
  }
  out.layout = info.num_components == 1 ? PixelLayout::gray : PixelLayout::rgb;
  // Set after the header is read, which fills in a default, and before decompression starts, which
  // fixes the choice.
  info.out_color_space = JCS_EXT_RGBA;
  jpeg_start_decompress(&info);
  out.image = blank_image({width, height});
  const std::size_t stride = static_cast<std::size_t>(width) * 4;
  std::array<JSAMPROW, rows_per_read> rows{};
  // libjpeg advances output_scanline and may deliver fewer rows than asked, so the row pointers
  // are worked out afresh each turn. With 20 rows, a first read of 16 leaves a request for 4.
  while (info.output_scanline < height) {
    const std::size_t first = info.output_scanline;
    const std::size_t count = std::min<std::size_t>(rows_per_read, height - first);
    for (std::size_t i = 0; i < count; ++i) rows[i] = out.image.pixels.data() + (first + i) * stride;
    jpeg_read_scanlines(&info, rows.data(), static_cast<JDIMENSION>(count));
  }
  jpeg_finish_decompress(&info);
  jpeg_destroy_decompress(&info);
  return std::nullopt;
}

}  // namespace

core::Result<DecodedImage> decode_jpeg(std::span<const std::uint8_t> bytes, DecodeLimits limits) {
  DecodedImage decoded{.format = ImageFormat::jpeg};
  JpegErrors errors;
  if (auto failure = read_jpeg(bytes, limits, decoded, errors)) return *failure;
  return decoded;
}

}  // namespace orivane::imaging::detail
