#include "platform/region_data.hpp"

#include <gtest/gtest.h>

namespace orivane::platform {
namespace {

TEST(RegionData, RectanglesRoundTripWithHeaderAndBox) {
  const Region region{{.rect = {10, 0, 30, 20}}, {.rect = {-5, 40, 0, 48}}};
  const RegionWords words = encode_region_data(region);
  const RegionWords expected{32, 1, 2,  32, static_cast<std::uint32_t>(-5), 0,  30, 48,
                             10, 0, 30, 20, static_cast<std::uint32_t>(-5), 40, 0,  48};
  EXPECT_EQ(words, expected);
  EXPECT_EQ(*decode_region_data(words), region);
}

TEST(RegionData, EmptyRegionIsHeaderAlone) {
  const RegionWords words = encode_region_data({});
  EXPECT_EQ(words, (RegionWords{32, 1, 0, 0, 0, 0, 0, 0}));
  EXPECT_EQ(*decode_region_data(words), Region{});
}

TEST(RegionData, CurvedShapeBecomesItsPixelRows) {
  const RegionShape ellipse{.kind = RegionShape::Kind::ellipse, .rect = {0, 0, 9, 7}};
  const auto rows = *decode_region_data(encode_region_data({ellipse}));
  for (std::int32_t y = -1; y <= 7; ++y) {
    for (std::int32_t x = -1; x <= 9; ++x) {
      const bool covered = std::any_of(rows.begin(), rows.end(), [&](const RegionShape& s) {
        return s.contains({x, y});
      });
      EXPECT_EQ(covered, ellipse.contains({x, y})) << x << "," << y;
    }
  }
}

TEST(RegionData, DamagedBlocksAreRefusedWithTheReason) {
  const struct {
    RegionWords words;
    const char* reason;
  } cases[] = {
      {{32, 1, 0, 0, 0, 0, 0}, "shorter than its header"},
      {{36, 1, 0, 0, 0, 0, 0, 0}, "header size is not 32"},
      {{32, 2, 0, 0, 0, 0, 0, 0}, "not a rectangle list"},
      {{32, 1, 1, 16, 0, 0, 1, 1}, "rectangle count does not match its size"},
      {{32, 1, 0xFFFFFFFF, 0, 0, 0, 1, 1, 0, 0, 1, 1}, "rectangle count does not match its size"},
      {{32, 1, 1, 16, 0, 0, 1, 1, 5, 0, 1, 1}, "inverted rectangle"},
  };
  for (const auto& c : cases) {
    const auto decoded = decode_region_data(c.words);
    ASSERT_FALSE(decoded) << c.reason;
    EXPECT_EQ(decoded.error().code, error_code::invalid_parameter);
    EXPECT_EQ(decoded.error().message, std::string("invalid region data: ") + c.reason);
  }
}

}  // namespace
}  // namespace orivane::platform
