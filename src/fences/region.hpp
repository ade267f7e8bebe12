#pragma once
// Fences: the fence, region and ball commands' own logic. This header: the click-through shapes a page
// sends with `set_region` and the window region they make. A shape is read from an object
// {x, y, w, h, r?, ellipse?} or an array of four to six values in that order; the region is the union of
// the shapes, and no list at all gives the whole window back.

#include <boost/json/value.hpp>
#include <cstdint>
#include <optional>
#include <vector>

#include "core/result.hpp"
#include "platform/windows.hpp"

namespace orivane::fences {

struct RegionRect {
  std::int32_t x = 0;
  std::int32_t y = 0;
  std::int32_t w = 0;
  std::int32_t h = 0;
  std::int32_t r = 0;    // corner radius; below 1 gives square corners
  bool ellipse = false;  // the ellipse inscribed in the box (r is then ignored)
  bool operator==(const RegionRect&) const = default;
};

// A refusal's message is the reader's text ("missing field `h`", a type error, a repeated key).
core::Result<RegionRect> read_region_rect(const boost::json::value& value);
// The same shape in its object form, as the command layer's record reader hands it on.
boost::json::value region_rect_value(const RegionRect& rect);

// The shape as the window region draws it: a rectangle is exclusive of its right and bottom edges, while
// ellipses and rounded rectangles reach one pixel further, as the system's region calls do.
platform::RegionShape region_shape(const RegionRect& rect);

// No list: no region (the whole window takes input); an empty list: an empty region.
std::optional<platform::Region> window_region(const std::optional<std::vector<RegionRect>>& rects);

}  // namespace orivane::fences
