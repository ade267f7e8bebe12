// WebP on its own: a build that can neither make nor read WebP pictures (the Windows one under Wine) skips these with
// the reason, while the other formats' tables still run.
#include <gtest/gtest.h>

#include "imaging/decode.hpp"
#include "imaging/fence_background.hpp"
#include "imaging/pictures.hpp"

namespace orivane::imaging {
namespace {

using testing::Alpha;
using testing::gradient;

// Skipping in SetUp keeps the test body from running, so the tests below may use the WebP maker
// without asking again.
class Webp : public ::testing::Test {
 protected:
  void SetUp() override {
    if (auto why = testing::webp_unavailable()) GTEST_SKIP() << *why;
  }
};

TEST_F(Webp, DecodesLosslessPicturesWithTheirAlpha) {
  // The lossless encoder may change the colour under fully transparent pixels. This gradient's
  // alpha stays above zero, so the exact pixel comparison below holds.
  const Image translucent = gradient({23, 17}, Alpha::varying);
  const auto bytes = testing::webp_lossless(translucent);
  EXPECT_EQ(sniff_format(bytes), ImageFormat::webp);
  const auto decoded = decode_image(bytes, "webp", FormatChoice::extension_only);
  ASSERT_TRUE(decoded) << decoded.error().message;
  EXPECT_EQ(decoded->format, ImageFormat::webp);
  EXPECT_EQ(decoded->layout, PixelLayout::rgba);
  EXPECT_EQ(decoded->image.pixels, translucent.pixels);
}

TEST_F(Webp, RefusesTruncatedDamagedAndOversizedFiles) {
  const Image picture = gradient({40, 30});
  const auto bytes = testing::webp_lossless(picture);
  // Keeps the first two thirds, so the start of the file is intact and the loss shows only further
  // in.
  const std::vector<std::uint8_t> cut(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(bytes.size() * 2 / 3));
  const auto truncated = decode_image(cut, "webp", FormatChoice::extension_then_content);
  ASSERT_FALSE(truncated);
  EXPECT_TRUE(truncated.error().message.starts_with("corrupt ")) << truncated.error().message;
  std::vector<std::uint8_t> garbled = bytes;
  // The first quarter is left alone; after it every third byte is changed, since XOR with a
  // nonzero value cannot leave a byte as it was.
  for (std::size_t i = garbled.size() / 4; i < garbled.size(); i += 3) garbled[i] ^= 0x5a;
  // Damaged data may decode or be refused, and both are accepted; a picture that does come out
  // must keep its size.
  if (const auto damaged = decode_image(garbled, "webp", FormatChoice::extension_only)) {
    EXPECT_EQ(damaged->image.size(), picture.size());
  }

  const auto small = testing::webp_lossless(gradient({20, 10}));
  const auto oversized = decode_image(small, "", FormatChoice::extension_then_content, {.max_pixels = 199});
  // 20x10 is 200 pixels, so a limit of 199 refuses it and a limit of 200 still lets it through.
  ASSERT_FALSE(oversized);
  EXPECT_EQ(oversized.error().message, "image too large: 20x10");
  EXPECT_TRUE(decode_image(small, "", FormatChoice::extension_then_content, {.max_pixels = 200}));
}

TEST_F(Webp, StoresATranslucentFenceBackgroundAsPng) {
  const auto stored = make_fence_background(testing::webp_lossless(gradient({300, 200}, Alpha::varying)), "webp");
  ASSERT_TRUE(stored) << stored.error().message;
  EXPECT_EQ(stored->extension, "png");
  // Decoding by the stored extension alone checks that the name and the bytes agree.
  const auto reread = decode_image(stored->bytes, stored->extension, FormatChoice::extension_only);
  ASSERT_TRUE(reread);
  EXPECT_EQ(reread->image.size(), (Size{300, 200}));
  EXPECT_EQ(reread->layout, PixelLayout::rgba);
}

}  // namespace
}  // namespace orivane::imaging
