/*
 * Turns the shapes a page sends into the region for its window. read_region_rect checks one JSON
 * shape through a form whose fields are all optional and yields a complete RegionRect;
 * region_rect_value writes such a shape back as an object with its defaults filled in.
 * window_region converts a list shape by shape through region_shape, where position and size
 * become edges.
 */
#include "fences/region.hpp"

#include <algorithm>
#include <boost/json/array.hpp>
#include <boost/json/object.hpp>
#include <climits>
#include <string>

#include "core/json/json.hpp"

namespace orivane::fences {
namespace {

// The shape as written: every key may be left out here, and the required ones are checked afterwards, so
// that the two written forms share one reader.
struct RegionRectForm {
  std::optional<std::int32_t> x;
  std::optional<std::int32_t> y;
  std::optional<std::int32_t> w;
  std::optional<std::int32_t> h;
  std::optional<std::int32_t> r;
  std::optional<bool> ellipse;
};

// The entries stand in the order in which the array form gives its values, so reordering them
// would change what an array means. The record is built once, on the first call.
const core::json::Record<RegionRectForm>& json_record(std::type_identity<RegionRectForm>) {
  static const core::json::Record<RegionRectForm> record{"RegionRect",
                                                         {{"x", &RegionRectForm::x},
                                                          {"y", &RegionRectForm::y},
                                                          {"w", &RegionRectForm::w},
                                                          {"h", &RegionRectForm::h},
                                                          {"r", &RegionRectForm::r},
                                                          {"ellipse", &RegionRectForm::ellipse}}};
  return record;
}

constexpr std::size_t required_values = 4;

}  // namespace

core::Result<RegionRect> read_region_rect(const boost::json::value& value) {
  // Short arrays are refused before the form is read, so that [1, 2, 3] reports its length rather
  // than a missing `h`.
  if (value.is_array() && value.get_array().size() < required_values) {
    return core::user_error("invalid length " + std::to_string(value.get_array().size()) +
                            ", expected struct RegionRect with at least 4 elements");
  }
  auto form = core::json::read_value<RegionRectForm>(value);
  if (!form) return form.error();
  // Checked in this order, so an empty object is refused for `x` first.
  const std::pair<const char*, const std::optional<std::int32_t>*> required[] = {
      {"x", &form->x}, {"y", &form->y}, {"w", &form->w}, {"h", &form->h}};
  for (const auto& [key, field] : required) {
    if (!field->has_value()) return core::user_error(std::string("missing field `") + key + "`");
  }
  return RegionRect{*form->x, *form->y, *form->w, *form->h, form->r.value_or(0), form->ellipse.value_or(false)};
}

boost::json::value region_rect_value(const RegionRect& rect) {
  return boost::json::object{{"x", rect.x}, {"y", rect.y}, {"w", rect.w},
                             {"h", rect.h}, {"r", rect.r}, {"ellipse", rect.ellipse}};
}

platform::RegionShape region_shape(const RegionRect& rect) {
  using Kind = platform::RegionShape::Kind;
  // 64-bit sums so that a far-off shape cannot overflow; the system clamps coordinates the same way.
  const auto edge = [](std::int64_t start, std::int64_t length, std::int64_t extra) {
    const std::int64_t end = start + length + extra;
    // Clamped only after the sum: x = 2147483000 with w = 1000 gives 2147484000, which becomes
    // 2147483647.
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(end, INT32_MIN, INT32_MAX));
  };
  platform::RegionShape shape;
  const bool rounded = rect.ellipse || rect.r >= 1;
  // With x = 10 and w = 100 a plain rectangle ends at 110, a rounded one or an ellipse at 111.
  const std::int64_t extra = rounded ? 1 : 0;
  shape.kind = rect.ellipse ? Kind::ellipse : (rect.r >= 1 ? Kind::rounded : Kind::rectangle);
  shape.rect = {rect.x, rect.y, edge(rect.x, rect.w, extra), edge(rect.y, rect.h, extra)};
  if (shape.kind == Kind::rounded) {
    // The shape takes the full width and height of the corner's ellipse, hence twice the radius: r
    // = 8 gives 16. Doubling in 64 bits keeps a radius above 1073741823 from overflowing before
    // the cap applies.
    const auto diameter = static_cast<std::int32_t>(std::min<std::int64_t>(2LL * rect.r, INT32_MAX));
    shape.corner_width = diameter;
    shape.corner_height = diameter;
  }
  return shape;
}

std::optional<platform::Region> window_region(const std::optional<std::vector<RegionRect>>& rects) {
  if (!rects) return std::nullopt;
  platform::Region region;
  region.reserve(rects->size());
  // One shape out for each shape in, in the same order; overlapping ones are not merged here.
  for (const auto& rect : *rects) region.push_back(region_shape(rect));
  return region;
}

}  // namespace orivane::fences
