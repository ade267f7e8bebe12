#pragma once
// The two records behind a button of Explorer's notification toolbars, as read from its memory (64-bit
// layout): the toolbar's button, and the tray record its data points at. Only the fields named here are relied on.

#include <cstdint>
#include <optional>
#include <span>

namespace orivane::dock_tray {

inline constexpr std::size_t toolbar_button_size = 32;
inline constexpr std::size_t tray_record_size = 32;

struct ToolbarButton {
  std::uint32_t command = 0;  // what the button's text is asked by
  bool hidden = false;
  std::uint64_t data = 0;  // the address of the icon's tray record
};

struct TrayRecord {
  std::uint64_t owner = 0;
  std::uint32_t id = 0;
  std::uint32_t callback = 0;
  std::uint32_t version = 0;
  std::uint64_t icon = 0;
};

// None when fewer bytes than the record's size were read.
std::optional<ToolbarButton> decode_toolbar_button(std::span<const std::uint8_t> bytes);
std::optional<TrayRecord> decode_tray_record(std::span<const std::uint8_t> bytes);

}  // namespace orivane::dock_tray
