// Any bytes as the data block of a notify-icon message: the decoder reads nothing past the block (the copy
// below is exactly its size, so an over-read is caught), decodes every block of the right signature and length,
// and gives a tip of valid text.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "core/text.hpp"
#include "dock_tray/notify_icon_block.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace orivane;
  const std::vector<std::uint8_t> block(data, data + size);
  const auto message = dock_tray::decode_notify_icon_block(1, block);
  const bool signed_block = size >= 24 && data[0] == 0x23 && data[1] == 0x34 && data[2] == 0x75 && data[3] == 0x34;
  if (message.has_value() != signed_block) std::abort();
  if (message && message->tip && !core::is_valid_utf8(*message->tip)) std::abort();
  if (message && message->guid && size < 960) std::abort();
  if (dock_tray::decode_notify_icon_block(2, block)) std::abort();
  return 0;
}
