/*
 * Builds RGBA images in memory and packs them by hand into BMP and icon bytes. The two makers fill
 * four bytes per pixel, top row first, and both bitmap writers read that layout, turning it into
 * bottom-up rows with blue before red. An icon is made in two steps: each picture is encoded
 * first, then icon_file puts a directory in front of the finished bytes. Header fields that are
 * not written rely on the vectors starting out as zeros.
 */
#include "imaging/pictures.hpp"

#include <cstddef>

namespace orivane::imaging::testing {

Image gradient(Size size, Alpha alpha) {
  Image image = blank_image(size);
  for (std::uint32_t y = 0; y < size.height; ++y) {
    for (std::uint32_t x = 0; x < size.width; ++x) {
      std::uint8_t* pixel = image.pixels.data() + (static_cast<std::size_t>(y) * size.width + x) * 4;
      // Dividing by the width, not by width - 1, keeps the last column short of 255: at width 40,
      // x = 39 gives 248.
      pixel[0] = static_cast<std::uint8_t>(x * 255 / size.width);
      pixel[1] = static_cast<std::uint8_t>(y * 255 / size.height);
      pixel[2] = static_cast<std::uint8_t>((x + y) * 127 / (size.width + size.height));
      // Varying alpha is constant along a row: at height 30 it goes from 255 in row 0 to 62 in row
      // 29, so no pixel becomes fully transparent.
      pixel[3] = alpha == Alpha::opaque ? 255 : static_cast<std::uint8_t>(255 - y * 200 / size.height);
    }
  }
  return image;
}

Image filled(Size size, std::uint8_t red, std::uint8_t green, std::uint8_t blue, std::uint8_t alpha) {
  Image image = blank_image(size);
  for (std::size_t i = 0; i < image.pixels.size(); i += 4) {
    image.pixels[i] = red;
    image.pixels[i + 1] = green;
    image.pixels[i + 2] = blue;
    image.pixels[i + 3] = alpha;
  }
  return image;
}

// A bottom-up BITMAPINFOHEADER file, as most programs write them.
std::vector<std::uint8_t> bmp_24bit(const Image& image) {
  // BMP rows are padded to a multiple of four bytes: 5 pixels take 15 bytes and are stored in 16.
  const std::size_t row_bytes = (image.width * 3 + 3) / 4 * 4;
  // The 14-byte file header and the 40-byte info header come before the pixels.
  const std::size_t data_offset = 54;
  const std::size_t file_size = data_offset + row_bytes * image.height;
  std::vector<std::uint8_t> bytes(file_size);
  const auto put = [&](std::size_t offset, std::uint32_t value, std::size_t size) {
    for (std::size_t i = 0; i < size; ++i) bytes[offset + i] = static_cast<std::uint8_t>(value >> (8 * i));
  };
  bytes[0] = 'B';
  bytes[1] = 'M';
  put(2, static_cast<std::uint32_t>(file_size), 4);
  put(10, data_offset, 4);
  put(14, 40, 4);
  put(18, image.width, 4);
  put(22, image.height, 4);
  put(26, 1, 2);
  put(28, 24, 2);
  for (std::uint32_t y = 0; y < image.height; ++y) {
    // A positive height means bottom-up rows, so image row 0 lands in the last stored row.
    const std::size_t row = data_offset + (image.height - 1 - y) * row_bytes;
    for (std::uint32_t x = 0; x < image.width; ++x) {
      const std::uint8_t* pixel = image.pixels.data() + (static_cast<std::size_t>(y) * image.width + x) * 4;
      bytes[row + x * 3] = pixel[2];
      bytes[row + x * 3 + 1] = pixel[1];
      bytes[row + x * 3 + 2] = pixel[0];
    }
  }
  return bytes;
}

namespace {

void put_le(std::vector<std::uint8_t>& bytes, std::size_t offset, std::uint32_t value, std::size_t size) {
  for (std::size_t i = 0; i < size; ++i) bytes[offset + i] = static_cast<std::uint8_t>(value >> (8 * i));
}

}  // namespace

std::vector<std::uint8_t> icon_bitmap_32bit(const Image& image) {
  const std::size_t header = 40;
  // The mask has one bit per pixel, in rows rounded up to 32 bits: 33 pixels need 8 bytes.
  const std::size_t mask_row = (image.width + 31) / 32 * 4;
  std::vector<std::uint8_t> bytes(header + image.pixels.size() + mask_row * image.height);  // the mask stays clear
  put_le(bytes, 0, 40, 4);
  put_le(bytes, 4, image.width, 4);
  put_le(bytes, 8, image.height * 2, 4);  // the colour rows and the mask rows
  put_le(bytes, 12, 1, 2);
  put_le(bytes, 14, 32, 2);
  for (std::uint32_t y = 0; y < image.height; ++y) {
    std::uint8_t* row = bytes.data() + header + static_cast<std::size_t>(image.height - 1 - y) * image.width * 4;
    for (std::uint32_t x = 0; x < image.width; ++x) {
      const std::uint8_t* pixel = image.pixels.data() + (static_cast<std::size_t>(y) * image.width + x) * 4;
      row[x * 4] = pixel[2];
      row[x * 4 + 1] = pixel[1];
      row[x * 4 + 2] = pixel[0];
      row[x * 4 + 3] = pixel[3];
    }
  }
  return bytes;
}

std::vector<std::uint8_t> icon_file(const std::vector<IconPicture>& pictures) {
  std::vector<std::uint8_t> bytes(6 + 16 * pictures.size());
  put_le(bytes, 2, 1, 2);
  put_le(bytes, 4, static_cast<std::uint32_t>(pictures.size()), 2);
  for (std::size_t i = 0; i < pictures.size(); ++i) {
    const std::size_t entry = 6 + 16 * i;
    bytes[entry] = static_cast<std::uint8_t>(pictures[i].size.width);  // 256 wraps to 0, as the format says
    bytes[entry + 1] = static_cast<std::uint8_t>(pictures[i].size.height);
    put_le(bytes, entry + 4, 1, 2);
    put_le(bytes, entry + 6, 32, 2);
    put_le(bytes, entry + 8, static_cast<std::uint32_t>(pictures[i].bytes.size()), 4);
    // The offset is the file's size so far, so it must be written before the insert. With two
    // pictures the first starts at 6 + 32 = 38; if that one has 100 bytes, the second starts at
    // 138.
    put_le(bytes, entry + 12, static_cast<std::uint32_t>(bytes.size()), 4);
    bytes.insert(bytes.end(), pictures[i].bytes.begin(), pictures[i].bytes.end());
  }
  return bytes;
}

}  // namespace orivane::imaging::testing
