/*
 * Both tests run tables of cases over pure geometry, with no simulated world. The first asks
 * whether a screen point falls in an overlay's rectangle and, when there is one, its region. The
 * second turns a page's logical position and size back into physical pixels with the scale of the
 * monitor they lie on.
 */
#include "pointer/window_area.hpp"

#include <gtest/gtest.h>

namespace orivane::pointer {
namespace {

using platform::Point;
using platform::Rect;
using platform::RegionShape;

scanner::MonitorInfo monitor(std::int32_t x, std::int32_t y, double scale) {
  return {.name = "display", .label = "overlay", .x = x, .y = y, .w = 1920, .h = 1080, .scale = scale};
}

// An overlay over the monitor left of and above the primary that takes input only on one fence.
TEST(WindowArea, HoldsAPointOnlyInsideTheRegionWhenThereIsOne) {
  // The region is relative to the overlay's top-left corner, so the fence covers x from -320 up to
  // -120 and y from 600 up to 700 on screen. Right and bottom edges are exclusive: x = -120 misses
  // the fence, and y = 779 misses the overlay. An empty region holds no point, while an absent one
  // leaves the whole rectangle.
  const Rect overlay{-1920, -300, 0, 779};
  const platform::Region fence{{.rect = {1600, 900, 1800, 1000}}};
  const struct {
    const char* what;
    std::optional<platform::Region> region;
    Point point;
    bool held;
  } cases[] = {
      {"on the fence", fence, {-1920 + 1700, -300 + 950}, true},
      {"the fence's top-left pixel", fence, {-1920 + 1600, -300 + 900}, true},
      {"past the fence's right edge", fence, {-1920 + 1800, -300 + 950}, false},
      {"the bare desktop under the overlay", fence, {-1000, 0}, false},
      {"an empty region lets every point through", platform::Region{}, {-1000, 0}, false},
      {"no region: anywhere in the rectangle", std::nullopt, {-1000, 0}, true},
      {"no region: the rectangle's top-left pixel", std::nullopt, {-1920, -300}, true},
      {"no region: past the bottom edge", std::nullopt, {-1000, 779}, false},
      {"on another monitor, though the region's offset would fit", fence, {1700, 650}, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(area_holds({overlay, c.region}, c.point), c.held) << c.what;
  }
}

TEST(WindowArea, ScalesAPageRecordByTheMonitorItLiesOn) {
  const struct {
    const char* what;
    double primary_scale;
    Rect physical;
    double scale;  // the page record holds the physical rectangle divided by this
  } cases[] = {
      {"100 %", 1.0, {600, 300, 1080, 660}, 1.0},
      {"125 %", 1.25, {600, 300, 1080, 660}, 1.25},
      {"150 %", 1.5, {600, 300, 1080, 660}, 1.5},
      {"200 %", 2.0, {600, 300, 1080, 660}, 2.0},
      {"the monitor left of and above the primary, at 150 %", 1.0, {-1500, -100, -1020, 260}, 1.5},
      {"off every monitor: taken as 100 %", 1.5, {5000, 5000, 5480, 5360}, 1.0},
  };
  // Each record is made by dividing the expected rectangle by its scale: at 150 %, 600, 300 and
  // 480 x 360 become 400, 200 and 320 x 240, which must multiply back exactly. The last case keeps
  // a primary at 1.5 to show that a place off every monitor does not borrow its scale.
  for (const auto& c : cases) {
    const std::vector monitors{monitor(0, 0, c.primary_scale), monitor(-1920, -300, 1.5)};
    const webshell::LogicalPosition position{c.physical.left / c.scale, c.physical.top / c.scale};
    const webshell::LogicalSize size{c.physical.width() / c.scale, c.physical.height() / c.scale};
    EXPECT_EQ(page_rect_in_pixels(position, size, monitors), c.physical) << c.what;
  }
}

}  // namespace
}  // namespace orivane::pointer
