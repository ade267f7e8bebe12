#pragma once
// The notify-icon message applications send the taskbar: WM_COPYDATA of kind 1 whose block starts with the
// signature 0x34753423 and the message kind, then a NOTIFYICONDATA in its 32-bit-handle layout. The block comes
// from another program and may be of any length: a field is read only when the block holds all of it.

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace orivane::dock_tray {

enum class NotifyIconKind : std::uint32_t { add = 0, modify = 1, remove = 2, set_focus = 3, set_version = 4 };

namespace notify_icon_flag {
constexpr std::uint32_t message = 0x1;
constexpr std::uint32_t icon = 0x2;
constexpr std::uint32_t tip = 0x4;
constexpr std::uint32_t state = 0x8;
constexpr std::uint32_t guid = 0x20;
}  // namespace notify_icon_flag

struct NotifyIconMessage {
  std::uint32_t kind = 0;  // a NotifyIconKind, or another number that changes nothing
  std::int64_t owner = 0;  // the 32-bit handle, sign-extended
  std::uint32_t id = 0;
  std::uint32_t flags = 0;
  std::uint32_t callback = 0;                        // 0 when the block ends before it
  std::optional<std::string> tip;                    // with the tip flag: up to its first NUL, trimmed
  std::optional<bool> hidden;                        // with the state flag, when the mask names the hidden bit
  std::int64_t icon = 0;                             // 0 when the block ends before it
  std::optional<std::uint32_t> version;              // when the block holds it
  std::optional<std::array<std::uint8_t, 16>> guid;  // with the GUID flag, when the block holds it
};

// None when the copy is not a notify-icon message: another kind, a block shorter than 24 bytes, or another
// signature.
std::optional<NotifyIconMessage> decode_notify_icon_block(std::uint64_t copy_kind, std::span<const std::uint8_t> block);

}  // namespace orivane::dock_tray
