/*
 * Decodes the block by byte offsets instead of casting it to a struct, so neither alignment nor
 * length is assumed. The first 24 bytes are required; each later field has its own length check.
 * Tip, hidden state and GUID also need their flag, while callback, icon and version are taken
 * whenever present, so flags tells whether the sender meant the first two.
 */
#include "dock_tray/notify_icon_block.hpp"

#include <algorithm>

#include "core/text.hpp"
#include "dock_tray/le_bytes.hpp"

namespace orivane::dock_tray {
namespace {

constexpr std::uint32_t signature = 0x34753423;
// Offsets count from the start of the block, including the 8 bytes of signature and kind. The
// tip's 128 units take 256 bytes, so the state follows at 32 + 256 = 288.
constexpr std::size_t tip_at = 32;
constexpr std::size_t tip_units = 128;
constexpr std::size_t state_at = 288;
constexpr std::size_t version_at = 808;
constexpr std::size_t guid_at = 944;
constexpr std::uint32_t icon_state_hidden = 1;

bool holds(std::span<const std::uint8_t> block, std::size_t at, std::size_t width) {
  return block.size() >= at + width;
}

// Going through int32 copies the top bit upwards: 0xFFFFFFFE becomes -2, not 4294967294.
std::int64_t sign_extended(std::uint32_t value) { return static_cast<std::int32_t>(value); }

std::string read_tip(std::span<const std::uint8_t> block) {
  // Only the whole units the block holds, at most the field's width; the tip ends at its first NUL.
  const auto field = block.size() > tip_at ? block.subspan(tip_at) : std::span<const std::uint8_t>{};
  std::u16string units = read_utf16(field.first(std::min(field.size(), 2 * tip_units)));
  // Without a NUL, find gives npos, the largest size, and the min keeps the whole text.
  units.resize(std::min(units.size(), units.find(u'\0')));
  return std::string(core::trim(core::utf16_to_utf8(units)));
}

}  // namespace

std::optional<NotifyIconMessage> decode_notify_icon_block(std::uint64_t copy_kind,
                                                          std::span<const std::uint8_t> block) {
  // The length test must stand before read_u32, which does not check bounds.
  if (copy_kind != 1 || !holds(block, 0, 24) || read_u32(block, 0) != signature) return std::nullopt;
  NotifyIconMessage out;
  out.kind = read_u32(block, 4);
  out.owner = sign_extended(read_u32(block, 12));
  out.id = read_u32(block, 16);
  out.flags = read_u32(block, 20);
  if (holds(block, 24, 4)) out.callback = read_u32(block, 24);
  if (holds(block, 28, 4)) out.icon = sign_extended(read_u32(block, 28));
  if ((out.flags & notify_icon_flag::tip) != 0) out.tip = read_tip(block);
  // The mask lies four bytes after the state. If it does not name the hidden bit, hidden stays
  // empty, which differs from false: the message says nothing about visibility.
  if ((out.flags & notify_icon_flag::state) != 0 && holds(block, state_at, 8) &&
      (read_u32(block, state_at + 4) & icon_state_hidden) != 0) {
    out.hidden = (read_u32(block, state_at) & icon_state_hidden) != 0;
  }
  if (holds(block, version_at, 4)) out.version = read_u32(block, version_at);
  if ((out.flags & notify_icon_flag::guid) != 0 && holds(block, guid_at, 16)) {
    std::array<std::uint8_t, 16> guid{};
    std::copy_n(block.begin() + guid_at, 16, guid.begin());
    out.guid = guid;
  }
  return out;
}

}  // namespace orivane::dock_tray
