#include "platform/region_data.hpp"

#include <algorithm>

namespace orivane::platform {
namespace {

constexpr std::uint32_t header_bytes = 32;
constexpr std::uint32_t rectangles_kind = 1;

std::uint32_t word(std::int32_t value) { return static_cast<std::uint32_t>(value); }
std::int32_t signed_word(std::uint32_t value) { return static_cast<std::int32_t>(value); }

void add_rect(std::vector<Rect>& rects, Rect rect) {
  if (rect.left < rect.right && rect.top < rect.bottom) rects.push_back(rect);
}

// A curved shape as the runs of pixels it covers, row by row.
void add_shape_rows(std::vector<Rect>& rects, const RegionShape& shape) {
  for (std::int32_t y = shape.rect.top; y < shape.rect.bottom; ++y) {
    std::int32_t x = shape.rect.left;
    while (x < shape.rect.right) {
      while (x < shape.rect.right && !shape.contains({x, y})) ++x;
      const std::int32_t start = x;
      while (x < shape.rect.right && shape.contains({x, y})) ++x;
      add_rect(rects, {start, y, x, y + 1});
    }
  }
}

core::Error invalid(const char* what) {
  return core::Error{error_code::invalid_parameter, std::string("invalid region data: ") + what};
}

}  // namespace

Rect region_box(const Region& region) {
  Rect box;
  bool first = true;
  for (const auto& shape : region) {
    if (shape.rect.left >= shape.rect.right || shape.rect.top >= shape.rect.bottom) continue;
    box = first ? shape.rect
                : Rect{std::min(box.left, shape.rect.left), std::min(box.top, shape.rect.top),
                       std::max(box.right, shape.rect.right), std::max(box.bottom, shape.rect.bottom)};
    first = false;
  }
  return box;
}

RegionWords encode_region_data(const Region& region) {
  std::vector<Rect> rects;
  for (const auto& shape : region) {
    if (shape.kind == RegionShape::Kind::rectangle) {
      add_rect(rects, shape.rect);
    } else {
      add_shape_rows(rects, shape);
    }
  }
  Region flat;
  for (const auto& rect : rects) flat.push_back({.rect = rect});
  const Rect box = region_box(flat);
  const auto count = static_cast<std::uint32_t>(rects.size());
  RegionWords words{header_bytes,   rectangles_kind, count,           count * 16,
                    word(box.left), word(box.top),   word(box.right), word(box.bottom)};
  for (const auto& rect : rects) {
    words.insert(words.end(), {word(rect.left), word(rect.top), word(rect.right), word(rect.bottom)});
  }
  return words;
}

core::Result<Region> decode_region_data(std::span<const std::uint32_t> words) {
  if (words.size() < region_header_words) return invalid("shorter than its header");
  if (words[0] != header_bytes) return invalid("header size is not 32");
  if (words[1] != rectangles_kind) return invalid("not a rectangle list");
  const std::uint64_t count = words[2];
  if (words.size() != region_header_words + count * 4) return invalid("rectangle count does not match its size");
  Region region;
  for (std::size_t at = region_header_words; at < words.size(); at += 4) {
    const Rect rect{signed_word(words[at]), signed_word(words[at + 1]), signed_word(words[at + 2]),
                    signed_word(words[at + 3])};
    if (rect.left > rect.right || rect.top > rect.bottom) return invalid("inverted rectangle");
    region.push_back({.rect = rect});
  }
  return region;
}

}  // namespace orivane::platform
