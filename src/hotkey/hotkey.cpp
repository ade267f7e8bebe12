/*
 * Parses hot key text into a HotKey and turns that into canonical text or a packed word.
 * parse_hotkey splits at "+", looks each piece up first as a modifier and then as a key, and
 * applies the rules on combinations once all pieces are read. canonical_hotkey goes through the
 * same parser, so both accept exactly the same texts. The modifiers table drives parsing, writing
 * and packing alike.
 */
#include "hotkey/hotkey.hpp"

#include <algorithm>
#include <charconv>

#include "core/text.hpp"
#include "hotkey/virtual_keys.hpp"

namespace orivane::hotkey {
namespace {

// The modifiers in canonical order, with the lower-case names the grammar accepts for each.
struct ModifierSpelling {
  // Points to the HotKey flag this row stands for, so loops over the table can read or set it
  // without a branch per modifier.
  bool HotKey::*held;
  std::string_view canonical;
  std::string_view name;
  std::string_view other_name;
  std::uint64_t word_bit;
};

// The row order is the order of modifiers in canonical text; changing it would change the text
// produced for the same combination.
constexpr ModifierSpelling modifiers[] = {
    {&HotKey::ctrl, "Ctrl", "ctrl", "control", word_ctrl},
    {&HotKey::alt, "Alt", "alt", "alt", word_alt},
    {&HotKey::shift, "Shift", "shift", "shift", word_shift},
    {&HotKey::win, "Win", "win", "meta", word_win},
};

bool is_ascii(std::string_view text) {
  for (const char c : text) {
    if (static_cast<unsigned char>(c) >= 0x80) return false;
  }
  return true;
}

// The result points into the constant table, so it stays valid; null means the piece has to be a
// key.
const ModifierSpelling* modifier_named(std::string_view lowered) {
  for (const ModifierSpelling& modifier : modifiers) {
    if (lowered == modifier.name || lowered == modifier.other_name) return &modifier;
  }
  return nullptr;
}

// "f7" or "f07" -> F7; none for F0, F25 and anything that is not "f" followed by decimal digits.
std::optional<std::uint32_t> function_key_named(std::string_view lowered) {
  if (lowered.size() < 2 || lowered.front() != 'f') return std::nullopt;
  const std::string_view digits = lowered.substr(1);
  std::uint32_t number = 0;
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), number);
  // from_chars stops at the first non-digit without an error, so "f1x" is refused only because end
  // falls short of the text's end.
  if (error != std::errc{} || end != digits.data() + digits.size()) return std::nullopt;
  if (number < 1 || number > vk::function_key_count) return std::nullopt;
  // F1 has the first code, so "f7" gives 0x70 + 7 - 1 = 0x76.
  return vk::f1 + number - 1;
}

std::optional<std::uint32_t> key_named(std::string_view lowered) {
  if (lowered.size() == 1) {
    const char c = lowered.front();
    if (c >= '0' && c <= '9') return vk::digit_0 + static_cast<std::uint32_t>(c - '0');
    if (c >= 'a' && c <= 'z') return vk::letter_a + static_cast<std::uint32_t>(c - 'a');
    if (c == '`') return vk::backquote;
    return std::nullopt;
  }
  if (lowered == "space") return vk::space;
  return function_key_named(lowered);
}

bool is_function_key(std::uint32_t code) { return code >= vk::f1 && code < vk::f1 + vk::function_key_count; }

// Only called for codes that parse_hotkey produced.
std::string key_name(std::uint32_t code) {
  if (code == vk::space) return "Space";
  if (code == vk::backquote) return "`";
  if (is_function_key(code)) return "F" + std::to_string(code - vk::f1 + 1);
  return std::string(1, static_cast<char>(code));  // letters and digits are their own ASCII codes
}

}  // namespace

std::optional<HotKey> parse_hotkey(std::string_view text) {
  HotKey hotkey;
  std::optional<std::uint32_t> key;
  // The bound includes text.size(), so empty text and a trailing "+" still yield a last, empty
  // piece. Without another "+", plus is the size and start moves one past it, which ends the loop.
  for (std::size_t start = 0; start <= text.size();) {
    const std::size_t plus = std::min(text.find('+', start), text.size());
    const std::string_view piece = core::trim(text.substr(start, plus - start));
    start = plus + 1;
    // Empty pieces are skipped, so "Ctrl++P" reads as "Ctrl+P".
    if (piece.empty()) continue;
    // Unicode lower-casing would turn some non-ASCII letters (the Kelvin sign) into ASCII ones, and
    // only ASCII names are keys or modifiers.
    if (!is_ascii(piece)) return std::nullopt;
    const std::string lowered = core::to_lower(piece);
    if (const ModifierSpelling* modifier = modifier_named(lowered)) {
      hotkey.*modifier->held = true;
      continue;
    }
    // A second key refuses the text even when it repeats the first, unlike a repeated modifier.
    if (key) return std::nullopt;
    key = key_named(lowered);
    if (!key) return std::nullopt;
  }
  if (!key) return std::nullopt;
  hotkey.vk = *key;

  const bool system_modifier = hotkey.ctrl || hotkey.alt || hotkey.win;
  // Shift does not count as enough: "Shift+A" is refused, while "Shift+F5" passes because of its F
  // key.
  if (!system_modifier && !is_function_key(hotkey.vk)) return std::nullopt;
  const bool alt_only = hotkey.alt && !hotkey.ctrl && !hotkey.win;
  // Shift makes no difference here, so "Alt+Shift+F4" is refused too, while "Ctrl+Alt+F4" is
  // accepted.
  if (alt_only && (hotkey.vk == vk::f4 || hotkey.vk == vk::space)) return std::nullopt;
  return hotkey;
}

std::optional<std::string> canonical_hotkey(std::string_view text) {
  const std::optional<HotKey> hotkey = parse_hotkey(text);
  if (!hotkey) return std::nullopt;
  std::string canonical;
  for (const ModifierSpelling& modifier : modifiers) {
    // The "+" after each modifier never ends the text, since the key name always follows.
    if ((*hotkey).*modifier.held) (canonical += modifier.canonical) += '+';
  }
  return canonical + key_name(hotkey->vk);
}

std::uint64_t hotkey_word(const HotKey& hotkey) {
  // Ctrl+Alt+P has key code 0x50, so the word is 0x50 + 0x1000 + 0x100 + 0x200 = 0x1350. word_set
  // keeps the result from ever being 0, the value for no hot key.
  std::uint64_t word = (hotkey.vk & word_key_mask) | word_set;
  for (const ModifierSpelling& modifier : modifiers) {
    if (hotkey.*modifier.held) word |= modifier.word_bit;
  }
  return word;
}

}  // namespace orivane::hotkey
