// Icon files with the libraries: a directory of pictures, each a PNG or a bitmap without its file header whose
// height counts its transparency mask too. The largest picture goes to the PNG or BMP decoder.
#include <algorithm>
#include <cstddef>
#include <vector>

#include "imaging/decoders.hpp"

namespace orivane::imaging::detail {

namespace {

constexpr std::size_t directory_header = 6;
constexpr std::size_t directory_entry = 16;
constexpr std::size_t file_header = 14;
constexpr std::size_t info_header = 40;

void write_le(std::vector<std::uint8_t>& bytes, std::size_t offset, std::uint32_t value) {
  for (std::size_t i = 0; i < 4; ++i) bytes[offset + i] = static_cast<std::uint8_t>(value >> (8 * i));
}

// The picture the directory lists as largest (a side of 0 there means 256).
core::Result<std::span<const std::uint8_t>> largest_picture(std::span<const std::uint8_t> bytes) {
  if (bytes.size() < directory_header || read_le(bytes, 0, 2) != 0 || read_le(bytes, 2, 2) != 1) {
    return corrupt("ICO", "not an icon file");
  }
  const std::size_t count = read_le(bytes, 4, 2);
  if (count == 0) return corrupt("ICO", "no pictures");
  if (bytes.size() < directory_header + count * directory_entry) return corrupt("ICO", "truncated directory");
  std::size_t best = 0;
  std::uint32_t best_area = 0;
  for (std::size_t i = 0; i < count; ++i) {
    const std::size_t entry = directory_header + i * directory_entry;
    const std::uint32_t width = bytes[entry] == 0 ? 256 : bytes[entry];
    const std::uint32_t height = bytes[entry + 1] == 0 ? 256 : bytes[entry + 1];
    if (width * height > best_area) {
      best = entry;
      best_area = width * height;
    }
  }
  const std::uint64_t size = read_le(bytes, best + 8, 4);
  const std::uint64_t offset = read_le(bytes, best + 12, 4);
  if (offset + size > bytes.size()) return corrupt("ICO", "truncated picture");
  return bytes.subspan(static_cast<std::size_t>(offset), static_cast<std::size_t>(size));
}

// The bitmap as a BMP file: a file header in front, and the height of the colour rows alone.
std::vector<std::uint8_t> bmp_file_of(std::span<const std::uint8_t> bitmap) {
  const std::uint32_t header_size = read_le(bitmap, 0, 4);
  const std::uint32_t bits = read_le(bitmap, 14, 2);
  std::uint32_t colours = read_le(bitmap, 32, 4);
  if (colours == 0 && bits <= 8) colours = 1u << bits;
  std::vector<std::uint8_t> file(file_header + bitmap.size());
  file[0] = 'B';
  file[1] = 'M';
  write_le(file, 2, static_cast<std::uint32_t>(file.size()));
  write_le(file, 10, static_cast<std::uint32_t>(file_header + header_size + colours * 4));
  std::copy(bitmap.begin(), bitmap.end(), file.begin() + file_header);
  const auto height = static_cast<std::int32_t>(read_le(bitmap, 8, 4));
  write_le(file, file_header + 8, static_cast<std::uint32_t>(height / 2));
  return file;
}

}  // namespace

core::Result<DecodedImage> decode_ico(std::span<const std::uint8_t> bytes, DecodeLimits limits) {
  const auto picture = largest_picture(bytes);
  if (!picture) return picture.error();
  auto decoded = [&]() -> core::Result<DecodedImage> {
    if (sniff_format(*picture) == ImageFormat::png) return decode_png(*picture, limits);
    if (picture->size() < info_header) return corrupt("ICO", "truncated picture");
    return decode_bmp(bmp_file_of(*picture), limits);
  }();
  if (decoded) decoded->format = ImageFormat::ico;
  return decoded;
}

}  // namespace orivane::imaging::detail
