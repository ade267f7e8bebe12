#pragma once
// What a new fence at some spot would hide of the fences already on a monitor, their titles above all. A fence is drawn
// over every fence before it in the list, so a new one, appended, covers what lies under it. Only the start
// of a title bar counts (title_in_sight wide: the title's text); it is followed as a grid of points, each
// either still seen or already covered by a fence drawn over it.

#include <string_view>
#include <vector>

#include "config/records.hpp"
#include "scanner/placement.hpp"

namespace orivane::scanner {

struct TitleCover {
  // Of the title texts this spot hides a part of, the largest share of one that is hidden once it is there.
  double largest_hidden_share = 0;
  // The area of the other fences as drawn (a rolled-up one its title bar) under the spot.
  double covered_area = 0;
};

class TitlesInSight {
 public:
  TitlesInSight(const std::vector<config::Fence>& fences, std::string_view monitor);

  TitleCover cover(FencePoint at, double width, double height) const;

 private:
  struct Title {
    FencePoint at;
    double width = 0;
    std::vector<FencePoint> seen;  // its points no later fence covers
  };
  struct Drawn {
    double x, y, w, h;
  };
  std::vector<Title> m_titles;
  std::vector<Drawn> m_shown;
};

}  // namespace orivane::scanner
