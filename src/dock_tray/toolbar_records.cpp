/*
 * Copies the needed fields out of two fixed-layout records; one length check at the start of each
 * decoder covers all its reads.
 */
#include "dock_tray/toolbar_records.hpp"

#include "dock_tray/le_bytes.hpp"

namespace orivane::dock_tray {

std::optional<ToolbarButton> decode_toolbar_button(std::span<const std::uint8_t> bytes) {
  constexpr std::uint8_t button_state_hidden = 8;
  if (bytes.size() < toolbar_button_size) return std::nullopt;
  // The pointer is 8-byte aligned, so it starts at 16 and the bytes from 9 to 15 are skipped.
  return ToolbarButton{read_u32(bytes, 4), (bytes[8] & button_state_hidden) != 0, read_u64(bytes, 16)};
}

std::optional<TrayRecord> decode_tray_record(std::span<const std::uint8_t> bytes) {
  if (bytes.size() < tray_record_size) return std::nullopt;
  return TrayRecord{read_u64(bytes, 0), read_u32(bytes, 8), read_u32(bytes, 12), read_u32(bytes, 20),
                    read_u64(bytes, 24)};
}

}  // namespace orivane::dock_tray
