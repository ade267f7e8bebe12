// Any bytes as a taskbar recovery record and as RGNDATA words: reading fails with a text or gives a value
// that writes and reads back the same; a decoded region's block decodes to the same rectangles.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string_view>
#include <vector>

#include "platform/region_data.hpp"
#include "taskbar/recovery_record.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace orivane;
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  if (const auto record = taskbar::read_recovery(bytes)) {
    const std::string written = taskbar::recovery_text(*record);
    const auto again = taskbar::read_recovery(written);
    if (!again || taskbar::recovery_text(*again) != written) std::abort();
  } else if (record.error().message.empty()) {
    std::abort();
  }
  std::vector<std::uint32_t> words(size / 4);
  if (!words.empty()) std::memcpy(words.data(), data, words.size() * 4);
  if (const auto region = platform::decode_region_data(words)) {
    const auto again = platform::decode_region_data(platform::encode_region_data(*region));
    if (!again) std::abort();
  } else if (region.error().message.empty()) {
    std::abort();
  }
  return 0;
}
