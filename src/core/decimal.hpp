#pragma once
// Unsigned decimal numbers as Windows writes them in arguments and registry texts: an optional leading "+",
// then digits only.

#include <charconv>
#include <cstdint>
#include <optional>
#include <string_view>

namespace orivane::core {

// None for an empty text, a sign alone, any other character (a blank or a "-" included) or an overflow.
inline std::optional<std::uint32_t> parse_unsigned_decimal(std::string_view text) {
  if (text.starts_with('+')) text.remove_prefix(1);
  if (text.empty()) return std::nullopt;
  std::uint32_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, 10);
  // from_chars takes digits only for an unsigned type (no sign, no blank) and refuses an overflow.
  if (error != std::errc{} || end != text.data() + text.size()) return std::nullopt;
  return value;
}

}  // namespace orivane::core
