// The Windows backend of core's Unicode services. The system's case tables give the simple lower-case mapping
// of each character; the two rules of full lower-casing that go beyond one character for one character (the
// dotted capital I and the final sigma) are applied here, so that ids match those made with ICU elsewhere.
#include <windows.h>

#include <algorithm>
#include <array>

#include "core/unicode_backend.hpp"

namespace orivane::core::unicode {
namespace {

constexpr char16_t capital_i_with_dot = 0x0130;
constexpr char16_t combining_dot_above = 0x0307;
constexpr char16_t capital_sigma = 0x03A3;
constexpr char16_t small_final_sigma = 0x03C2;

std::u16string simple_map(std::u16string_view text, DWORD direction) {
  if (text.empty()) return {};
  std::u16string out(text.size(), u'\0');
  const int length =
      ::LCMapStringEx(LOCALE_NAME_INVARIANT, direction | LCMAP_LINGUISTIC_CASING,
                      reinterpret_cast<LPCWSTR>(text.data()), static_cast<int>(text.size()),
                      reinterpret_cast<LPWSTR>(out.data()), static_cast<int>(out.size()), nullptr, nullptr, 0);
  if (length <= 0) return std::u16string(text);
  out.resize(static_cast<std::size_t>(length));
  return out;
}

bool is_letter(char16_t c) {
  WORD type = 0;
  return ::GetStringTypeW(CT_CTYPE1, reinterpret_cast<LPCWSTR>(&c), 1, &type) && (type & C1_ALPHA) != 0;
}

// Final_Sigma: a capital sigma preceded by a letter and not followed by one ends a word.
bool ends_word(std::u16string_view text, std::size_t at) {
  const bool after_letter = at > 0 && is_letter(text[at - 1]);
  const bool before_letter = at + 1 < text.size() && is_letter(text[at + 1]);
  return after_letter && !before_letter;
}

}  // namespace

std::u16string to_lower_full(std::u16string_view text) {
  const std::u16string lowered = simple_map(text, LCMAP_LOWERCASE);
  if (lowered.size() != text.size()) return lowered;
  std::u16string out;
  out.reserve(text.size() + 4);
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == capital_i_with_dot) {
      out += u'i';
      out += combining_dot_above;
    } else if (text[i] == capital_sigma && ends_word(text, i)) {
      out += small_final_sigma;
    } else {
      out += lowered[i];
    }
  }
  return out;
}

// The system's table maps one character to one; the full mapping's expansions that drive letters, names and
// labels meet in practice (the sharp s and the Latin ligatures) are added here.
std::u16string to_upper_full(std::u16string_view text) {
  const std::u16string uppered = simple_map(text, LCMAP_UPPERCASE);
  if (uppered.size() != text.size()) return uppered;
  std::u16string out;
  out.reserve(text.size() + 4);
  for (std::size_t i = 0; i < text.size(); ++i) {
    switch (text[i]) {
      case 0x00DF:
        out += u"SS";
        break;
      case 0xFB00:
        out += u"FF";
        break;
      case 0xFB01:
        out += u"FI";
        break;
      case 0xFB02:
        out += u"FL";
        break;
      case 0xFB03:
        out += u"FFI";
        break;
      case 0xFB04:
        out += u"FFL";
        break;
      default:
        out += uppered[i];
    }
  }
  return out;
}

bool is_white_space(char32_t code_point) {
  // The White_Space property: a fixed list the Unicode standard keeps stable.
  static constexpr std::array<char32_t, 25> white_space{
      0x0009, 0x000A, 0x000B, 0x000C, 0x000D, 0x0020, 0x0085, 0x00A0, 0x1680, 0x2000, 0x2001, 0x2002, 0x2003,
      0x2004, 0x2005, 0x2006, 0x2007, 0x2008, 0x2009, 0x200A, 0x2028, 0x2029, 0x202F, 0x205F, 0x3000};
  return std::binary_search(white_space.begin(), white_space.end(), code_point);
}

}  // namespace orivane::core::unicode
