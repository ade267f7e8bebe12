#include "platform/windows.hpp"

namespace orivane::platform {
namespace {

// Inside the ellipse inscribed in [left, right) x [top, bottom), tested at the pixel's centre.
bool inside_ellipse(double cx, double cy, double rx, double ry, double px, double py) {
  if (rx <= 0 || ry <= 0) return false;
  const double dx = (px - cx) / rx;
  const double dy = (py - cy) / ry;
  return dx * dx + dy * dy <= 1.0;
}

}  // namespace

bool RegionShape::contains(Point p) const {
  if (!rect.contains(p)) return false;
  const double px = p.x + 0.5;
  const double py = p.y + 0.5;
  switch (kind) {
    case Kind::rectangle:
      return true;
    case Kind::ellipse:
      return inside_ellipse((rect.left + rect.right) / 2.0, (rect.top + rect.bottom) / 2.0, rect.width() / 2.0,
                            rect.height() / 2.0, px, py);
    case Kind::rounded: {
      const double rx = corner_width / 2.0;
      const double ry = corner_height / 2.0;
      const double cx = px < rect.left + rx ? rect.left + rx : (px > rect.right - rx ? rect.right - rx : px);
      const double cy = py < rect.top + ry ? rect.top + ry : (py > rect.bottom - ry ? rect.bottom - ry : py);
      if (cx == px || cy == py) return true;  // not in a corner square
      return inside_ellipse(cx, cy, rx, ry, px, py);
    }
  }
  return false;
}

bool region_contains(const Region& region, Point p) {
  bool inside = false;
  for (const auto& shape : region) {
    if (shape.contains(p)) inside = shape.op == RegionShape::Op::add;
  }
  return inside;
}

}  // namespace orivane::platform
