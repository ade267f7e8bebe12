// On Windows nothing makes WebP test pictures: the cross tree has no libwebp and the system's imaging component has
// no WebP encoder. Whether the system reads WebP (an extension adds a decoder; Wine 8 has none) is told apart in the
// reason, so a run shows which one it met.
#include <string_view>

#include "imaging/decode.hpp"
#include "imaging/pictures.hpp"

namespace orivane::imaging::testing {

std::optional<std::string> webp_unavailable() {
  constexpr std::string_view signature = "RIFF\x1a\0\0\0WEBPVP8L";
  const std::vector<std::uint8_t> header(signature.begin(), signature.end());
  const auto probe = decode_as(ImageFormat::webp, header);
  if (!probe && probe.error().message.starts_with("unsupported WebP")) {
    return "this system has no WebP decoder (Wine 8 has none): " + probe.error().message;
  }
  return std::string("the Windows build has no WebP encoder to make the test pictures");
}

// Never reached: every WebP test skips first with the reason above.
std::vector<std::uint8_t> webp_lossless(const Image&) { return {}; }

}  // namespace orivane::imaging::testing
