#include <cstdlib>
#include <optional>
#include <string>

#include "imaging/encode.hpp"
#include "imaging/jpeg_errors.hpp"

namespace orivane::imaging {

namespace {

// libjpeg's memory destination allocates with malloc; the caller frees it whatever happened.
struct JpegOutput {
  unsigned char* data = nullptr;
  unsigned long size = 0;  // NOLINT(google-runtime-int): libjpeg's own type
};

// Everything with a destructor lives in the caller, so that libjpeg's jump back skips none.
bool write_jpeg(const Image& image, int quality, JpegOutput& output, detail::JpegErrors& errors) {
  jpeg_compress_struct info{};
  info.err = detail::install_jpeg_errors(errors);
  if (setjmp(errors.jump)) {
    jpeg_destroy_compress(&info);
    return false;
  }
  jpeg_create_compress(&info);
  jpeg_mem_dest(&info, &output.data, &output.size);
  info.image_width = image.width;
  info.image_height = image.height;
  info.input_components = 4;
  info.in_color_space = JCS_EXT_RGBA;
  jpeg_set_defaults(&info);
  jpeg_set_quality(&info, quality, TRUE);
  jpeg_start_compress(&info, TRUE);
  const std::size_t stride = static_cast<std::size_t>(image.width) * 4;
  while (info.next_scanline < info.image_height) {
    // libjpeg does not write through the row pointer; its API just lacks const.
    auto* row = const_cast<JSAMPLE*>(image.pixels.data() + info.next_scanline * stride);
    jpeg_write_scanlines(&info, &row, 1);
  }
  jpeg_finish_compress(&info);
  jpeg_destroy_compress(&info);
  return true;
}

}  // namespace

core::Result<std::vector<std::uint8_t>> encode_jpeg(const Image& image, int quality) {
  JpegOutput output;
  detail::JpegErrors errors;
  const bool written = write_jpeg(image, quality, output, errors);
  std::vector<std::uint8_t> encoded;
  if (written) encoded.assign(output.data, output.data + output.size);
  std::free(output.data);
  if (!written) return core::user_error(std::string("JPEG encoding failed: ") + errors.message);
  return encoded;
}

}  // namespace orivane::imaging
