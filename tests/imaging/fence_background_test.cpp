/*
 * Checks how a picture file is turned into the stored background of a fence. Opaque pictures end
 * as JPEG and translucent ones as PNG, reduced to 1600 pixels in width when they are wider, while
 * a GIF passes through byte for byte. Each converted result is decoded again to confirm its size
 * and layout.
 */
#include "imaging/fence_background.hpp"

#include <gtest/gtest.h>

#include "imaging/decode.hpp"
#include "imaging/encode.hpp"
#include "imaging/pictures.hpp"

namespace orivane::imaging {
namespace {

using testing::Alpha;
using testing::gradient;

TEST(FenceBackground, StoresOpaquePicturesAsJpegAndTranslucentOnesAsPngWithinTheCeiling) {
  struct Case {
    std::string name;
    std::vector<std::uint8_t> bytes;
    std::string extension;
    std::string stored_extension;
    Size stored_size;
    PixelLayout stored_layout;
  };
  Image grey_translucent = gradient({1800, 200}, Alpha::varying);
  // Equal colour channels let the picture be written as grey with alpha without loss.
  for (std::size_t i = 0; i < grey_translucent.pixels.size(); i += 4) {
    grey_translucent.pixels[i + 1] = grey_translucent.pixels[i + 2] = grey_translucent.pixels[i];
  }
  // The height follows the width and is rounded, not cut: 1800 x 200 shrinks to 1600 x 177.8,
  // stored as 178, and 1601 x 100 keeps its height of 100.
  const std::vector<Case> cases = {
      {"large opaque png",
       encode_png(testing::filled({4000, 3000}, 90, 120, 200), PixelLayout::rgb).value(),
       "png",
       "jpg",
       {1600, 1200},
       PixelLayout::rgb},
      {"photo at the ceiling",
       encode_jpeg(gradient({1600, 900}), 90).value(),
       ".JPG",
       "jpg",
       {1600, 900},
       PixelLayout::rgb},
      {"one pixel over", testing::bmp_24bit(gradient({1601, 100})), "bmp", "jpg", {1600, 100}, PixelLayout::rgb},
      {"grey with alpha",
       encode_png(grey_translucent, PixelLayout::gray_alpha).value(),
       "png",
       "png",
       {1600, 178},
       stored_png_layout(PixelLayout::gray_alpha)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto stored = make_fence_background(c.bytes, c.extension);
    ASSERT_TRUE(stored) << stored.error().message;
    EXPECT_EQ(stored->extension, c.stored_extension);
    // Decoding by the reported extension alone proves that it matches the stored bytes.
    const auto reread = decode_image(stored->bytes, stored->extension, FormatChoice::extension_only);
    ASSERT_TRUE(reread);
    EXPECT_EQ(reread->image.size(), c.stored_size);
    EXPECT_EQ(reread->layout, c.stored_layout);
  }
}

TEST(FenceBackground, CopiesGifUnchangedAndRefusesWhatItCannotRead) {
  // Only the signature is real, so success shows that the content is not decoded.
  const std::vector<std::uint8_t> gif = {'G', 'I', 'F', '8', '9', 'a', 1, 2, 3};
  const auto copied = make_fence_background(gif, ".GIF");
  ASSERT_TRUE(copied);
  EXPECT_EQ(copied->bytes, gif);
  EXPECT_EQ(copied->extension, "gif");

  // The bytes are a valid PNG, so each refusal below comes from the extension.
  const auto png = encode_png(gradient({10, 10}), PixelLayout::rgb).value();
  EXPECT_FALSE(make_fence_background(png, ""));     // no extension
  EXPECT_FALSE(make_fence_background(png, "jpg"));  // the extension alone picks the decoder
  EXPECT_FALSE(make_fence_background(png, "tiff"));
}

}  // namespace
}  // namespace orivane::imaging
