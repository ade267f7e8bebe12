#include "scanner/covered_titles.hpp"

#include <algorithm>

#include "scanner/fence_layout.hpp"

namespace orivane::scanner {
namespace {

// Points across and down a title text: fine enough that a strip of it left seen is a few characters.
constexpr int title_point_columns = 10;
constexpr int title_point_rows = 3;
constexpr double points_per_title = title_point_columns * title_point_rows;

struct DrawnRect {
  double x, y, w, h;
  bool holds(FencePoint point) const { return point.x >= x && point.x < x + w && point.y >= y && point.y < y + h; }
};

double overlap(double start, double length, double other_start, double other_length) {
  return std::max(0.0, std::min(start + length, other_start + other_length) - std::max(start, other_start));
}

// What a fence covers as drawn: a rolled-up one only its title bar.
DrawnRect drawn_area(const config::Fence& fence) {
  return {fence.x, fence.y, fence.w, fence.collapsed ? fence_layout.title_bar : fence.h};
}

}  // namespace

TitlesInSight::TitlesInSight(const std::vector<config::Fence>& fences, std::string_view monitor) {
  for (auto fence = fences.begin(); fence != fences.end(); ++fence) {
    // A fence of no width (only a hand-edited file makes one) has no title to keep.
    if (fence->monitor != monitor || fence->w <= 0) continue;
    Title title{{fence->x, fence->y}, std::min(fence->w, title_in_sight), {}};
    for (int column = 0; column < title_point_columns; ++column) {
      for (int row = 0; row < title_point_rows; ++row) {
        const FencePoint point{fence->x + (column + 0.5) * title.width / title_point_columns,
                               fence->y + (row + 0.5) * fence_layout.title_bar / title_point_rows};
        const bool covered = std::any_of(std::next(fence), fences.end(), [&](const config::Fence& later) {
          return later.monitor == monitor && drawn_area(later).holds(point);
        });
        if (!covered) title.seen.push_back(point);
      }
    }
    m_titles.push_back(std::move(title));
    if (!fence->hidden) {
      const DrawnRect box = drawn_area(*fence);
      m_shown.push_back({box.x, box.y, box.w, box.h});
    }
  }
}

TitleCover TitlesInSight::cover(FencePoint at, double width, double height) const {
  const DrawnRect spot{at.x, at.y, width, height};
  TitleCover cover;
  for (const Title& title : m_titles) {
    const double covered =
        overlap(at.x, width, title.at.x, title.width) * overlap(at.y, height, title.at.y, fence_layout.title_bar);
    if (covered == 0) continue;
    const auto newly_hidden =
        std::count_if(title.seen.begin(), title.seen.end(), [&](FencePoint p) { return spot.holds(p); });
    if (newly_hidden == 0) continue;
    const double still_seen = static_cast<double>(title.seen.size()) - static_cast<double>(newly_hidden);
    cover.largest_hidden_share = std::max(cover.largest_hidden_share, 1 - still_seen / points_per_title);
  }
  for (const Drawn& box : m_shown)
    cover.covered_area += overlap(at.x, width, box.x, box.w) * overlap(at.y, height, box.y, box.h);
  return cover;
}

}  // namespace orivane::scanner
