/*
 * Checks the image decoder on small pictures that the tests encode themselves. Intact files must
 * come back with the right format, layout, size and pixels; mislabelled, damaged and oversized
 * ones must be refused or, where allowed, recognised by their content. The format choice passed
 * with each call decides whether the extension alone picks the decoder or the content may be tried
 * afterwards.
 */
#include "imaging/decode.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "imaging/encode.hpp"
#include "imaging/pictures.hpp"

namespace orivane::imaging {
namespace {

using testing::Alpha;
using testing::gradient;

std::vector<std::uint8_t> png_of(const Image& image, PixelLayout layout) { return encode_png(image, layout).value(); }

// Both images must have the same size, because the loop indexes b by the length of a; the caller
// asserts that first. The bytes are widened to int before the subtraction, so a negative
// difference is handled correctly.
int largest_difference(const Image& a, const Image& b) {
  int largest = 0;
  for (std::size_t i = 0; i < a.pixels.size(); ++i) largest = std::max(largest, std::abs(a.pixels[i] - b.pixels[i]));
  return largest;
}

// The extension goes to the decoder as written, so a row can also cover a leading dot or capitals.
// The tolerance is the largest difference allowed in one channel: 0 for lossless formats, 12 for
// JPEG.
struct RoundTrip {
  std::string name;
  std::vector<std::uint8_t> bytes;
  std::string extension;
  ImageFormat format;
  PixelLayout layout;
  Image expected;
  int tolerance;
};

TEST(Decode, ReadsEachFormatBackWithItsLayout) {
  const Image opaque = gradient({23, 17});
  const Image translucent = gradient({23, 17}, Alpha::varying);
  Image grey = gradient({23, 17});
  // Red is copied into green and blue, so storing a single grey channel loses nothing and the
  // comparison can demand exact pixels. Alpha is left alone.
  for (std::size_t i = 0; i < grey.pixels.size(); i += 4) grey.pixels[i + 1] = grey.pixels[i + 2] = grey.pixels[i];
  const std::vector<RoundTrip> cases = {
      {"png rgba", png_of(translucent, PixelLayout::rgba), "png", ImageFormat::png, PixelLayout::rgba, translucent, 0},
      {"png rgb", png_of(opaque, PixelLayout::rgb), ".PNG", ImageFormat::png, PixelLayout::rgb, opaque, 0},
      {"png grey", png_of(grey, PixelLayout::gray), "png", ImageFormat::png, PixelLayout::gray, grey, 0},
      {"jpeg", encode_jpeg(opaque, 95).value(), "jpeg", ImageFormat::jpeg, PixelLayout::rgb, opaque, 12},
      {"bmp", testing::bmp_24bit(opaque), "bmp", ImageFormat::bmp, PixelLayout::rgb, opaque, 0},
      // The largest picture of an icon file, whether a PNG or a bitmap, is the one read.
      {"ico of a png",
       testing::icon_file({{{8, 8}, testing::icon_bitmap_32bit(gradient({8, 8}))},
                           {translucent.size(), png_of(translucent, PixelLayout::rgba)}}),
       "ico", ImageFormat::ico, PixelLayout::rgba, translucent, 0},
      {"ico of a bitmap",
       testing::icon_file({{translucent.size(), testing::icon_bitmap_32bit(translucent)},
                           {{8, 8}, png_of(gradient({8, 8}), PixelLayout::rgb)}}),
       "ico", ImageFormat::ico, PixelLayout::rgba, translucent, 0},
  };
  for (const RoundTrip& c : cases) {
    SCOPED_TRACE(c.name);
    // Recognition by content is checked separately, because the decoding below uses the extension
    // alone.
    EXPECT_EQ(sniff_format(c.bytes), c.format);
    const auto decoded = decode_image(c.bytes, c.extension, FormatChoice::extension_only);
    ASSERT_TRUE(decoded) << decoded.error().message;
    EXPECT_EQ(decoded->format, c.format);
    EXPECT_EQ(decoded->layout, c.layout);
    ASSERT_EQ(decoded->image.size(), c.expected.size());
    EXPECT_LE(largest_difference(decoded->image, c.expected), c.tolerance);
  }
}

TEST(Decode, FallsBackToTheContentOnlyWhenAllowed) {
  const auto png = png_of(gradient({8, 8}), PixelLayout::rgb);
  EXPECT_FALSE(decode_image(png, "jpg", FormatChoice::extension_only));
  EXPECT_TRUE(decode_image(png, "jpg", FormatChoice::extension_then_content));
  EXPECT_TRUE(decode_image(png, "", FormatChoice::extension_then_content));
  // An extension that names no known format falls through to the content, just like an empty or a
  // wrong one.
  EXPECT_TRUE(decode_image(png, "jfif-not", FormatChoice::extension_then_content));
}

TEST(Decode, RefusesUnknownCorruptAndTruncatedData) {
  const std::vector<std::uint8_t> text = {'h', 'e', 'l', 'l', 'o', ' ', 'w', 'o', 'r', 'l', 'd'};
  EXPECT_EQ(decode_image(text, "txt", FormatChoice::extension_then_content).error().message, "unknown image format");
  // Empty input counts as unknown, with the same message as text, and not as a corrupt file.
  EXPECT_EQ(decode_image({}, "", FormatChoice::extension_then_content).error().message, "unknown image format");

  const Image picture = gradient({40, 30});
  const std::vector<std::pair<std::string, std::vector<std::uint8_t>>> files = {
      {"png", png_of(picture, PixelLayout::rgb)},
      {"jpg", encode_jpeg(picture, 90).value()},
      {"bmp", testing::bmp_24bit(picture)},
  };
  for (const auto& [extension, bytes] : files) {
    SCOPED_TRACE(extension);
    // The first two thirds keep the signature, so the format is still recognised and the error has
    // to say corrupt, not unknown.
    const std::vector<std::uint8_t> cut(bytes.begin(),
                                        bytes.begin() + static_cast<std::ptrdiff_t>(bytes.size() * 2 / 3));
    const auto truncated = decode_image(cut, extension, FormatChoice::extension_then_content);
    ASSERT_FALSE(truncated);
    EXPECT_TRUE(truncated.error().message.starts_with("corrupt ")) << truncated.error().message;
    std::vector<std::uint8_t> garbled = bytes;
    // Damage starts a quarter of the way in, which spares the signature, and XOR with a non-zero
    // value changes each byte it touches. In the BMP that is beyond byte 900, well past the
    // header, so only colours change.
    for (std::size_t i = garbled.size() / 4; i < garbled.size(); i += 3) garbled[i] ^= 0x5a;
    // Damage that a format cannot detect may still decode; it must never crash or report the wrong size.
    const auto damaged = decode_image(garbled, extension, FormatChoice::extension_only);
    if (damaged) {
      EXPECT_EQ(damaged->image.size(), picture.size());
    }
  }
}

TEST(Decode, RefusesImagesOverThePixelLimitFromTheirHeader) {
  const Image picture = gradient({20, 10});
  // The picture has 20 x 10 = 200 pixels, so a limit of 199 refuses it and a limit of 200, used
  // below, accepts it: the limit itself is still allowed.
  const DecodeLimits limits{.max_pixels = 199};
  for (const auto& bytes :
       {png_of(picture, PixelLayout::rgb), encode_jpeg(picture, 90).value(), testing::bmp_24bit(picture)}) {
    const auto decoded = decode_image(bytes, "", FormatChoice::extension_then_content, limits);
    ASSERT_FALSE(decoded);
    EXPECT_EQ(decoded.error().message, "image too large: 20x10");
    EXPECT_TRUE(decode_image(bytes, "", FormatChoice::extension_then_content, {.max_pixels = 200}));
  }
  // A header alone claiming 20000 x 20000 is refused under the default limit without reading pixels.
  std::vector<std::uint8_t> header = testing::bmp_24bit(gradient({1, 1}));
  // A BMP of this kind has 14 bytes of file header and 40 of picture header, so cutting at 54
  // leaves no pixel data.
  header.resize(54);
  for (std::size_t offset : {18u, 22u}) {
    // Width is stored at offset 18 and height at 22, low byte first, so 0x20 followed by 0x4e
    // reads as 0x4e20 = 20000.
    header[offset] = 0x20;
    header[offset + 1] = 0x4e;
  }
  EXPECT_EQ(decode_image(header, "bmp", FormatChoice::extension_only).error().message, "image too large: 20000x20000");
}

}  // namespace
}  // namespace orivane::imaging
