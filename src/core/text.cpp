#include "core/text.hpp"

#include <algorithm>
#include <cstdint>

#include "core/byte_words.hpp"
#include "core/unicode_backend.hpp"

namespace orivane::core {
namespace {

constexpr char32_t replacement = 0xFFFD;
constexpr char32_t invalid = 0xFFFFFFFF;

bool is_surrogate(char32_t c) { return c >= 0xD800 && c <= 0xDFFF; }

bool is_ascii(std::string_view text) {
  return std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

// Decodes one code point at text[i] and advances i. An invalid sequence gives `invalid` and consumes its maximal
// well-formed prefix (at least one byte), so that each bad sequence becomes one U+FFFD as Unicode recommends.
char32_t next_code_point(std::string_view text, std::size_t& i) {
  const auto lead = static_cast<unsigned char>(text[i++]);
  if (lead < 0x80) return lead;
  int trailing = 0;
  char32_t c = 0;
  unsigned char low = 0x80;
  unsigned char high = 0xBF;
  if (lead >= 0xC2 && lead <= 0xDF) {
    trailing = 1;
    c = lead & 0x1Fu;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    trailing = 2;
    c = lead & 0x0Fu;
    if (lead == 0xE0) low = 0xA0;   // no overlong forms
    if (lead == 0xED) high = 0x9F;  // no surrogates
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    trailing = 3;
    c = lead & 0x07u;
    if (lead == 0xF0) low = 0x90;   // no overlong forms
    if (lead == 0xF4) high = 0x8F;  // nothing above U+10FFFF
  } else {
    return invalid;
  }
  for (int k = 0; k < trailing; ++k) {
    if (i >= text.size()) return invalid;
    const auto byte = static_cast<unsigned char>(text[i]);
    if (byte < low || byte > high) return invalid;
    low = 0x80;
    high = 0xBF;
    c = (c << 6) | (byte & 0x3Fu);
    ++i;
  }
  return c;
}

template <typename Sink>
bool decode_utf8(std::string_view text, Sink&& sink) {
  bool valid = true;
  for (std::size_t i = 0; i < text.size();) {
    char32_t c = next_code_point(text, i);
    if (c == invalid) {
      valid = false;
      c = replacement;
    }
    sink(c);
  }
  return valid;
}

void append_utf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out.push_back(static_cast<char>(c));
  } else if (c < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (c >> 6)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else if (c < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (c >> 12)));
    out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (c >> 18)));
    out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  }
}

void append_utf16(std::u16string& out, char32_t c) {
  if (c <= 0xFFFF) {
    out.push_back(static_cast<char16_t>(c));
  } else {
    c -= 0x10000;
    out.push_back(static_cast<char16_t>(0xD800 + (c >> 10)));
    out.push_back(static_cast<char16_t>(0xDC00 + (c & 0x3FF)));
  }
}

// Appends the UTF-8 of `count` UTF-16 units, the i-th given by unit(i); false when a surrogate is unpaired (it
// becomes U+FFFD).
template <typename Unit>
bool decode_utf16(std::size_t count, Unit unit, std::string& out) {
  bool valid = true;
  for (std::size_t i = 0; i < count; ++i) {
    char32_t c = unit(i);
    if (c >= 0xD800 && c <= 0xDBFF && i + 1 < count && unit(i + 1) >= 0xDC00 && unit(i + 1) <= 0xDFFF) {
      c = 0x10000 + ((c - 0xD800) << 10) + (unit(++i) - 0xDC00u);
    } else if (is_surrogate(c)) {
      valid = false;
      c = replacement;
    }
    append_utf8(out, c);
  }
  return valid;
}

bool decode_utf16(std::u16string_view text, std::string& out) {
  return decode_utf16(
      text.size(), [&](std::size_t i) { return text[i]; }, out);
}

bool is_white_space_at(std::string_view text, std::size_t& i) {
  // The ASCII characters with the White_Space property, answered here: titles and names are mostly ASCII, and
  // asking the Unicode tables for each of their characters is most of trimming them.
  if (const auto byte = static_cast<unsigned char>(text[i]); byte < 0x80) {
    ++i;
    return byte == ' ' || (byte >= '\t' && byte <= '\r');
  }
  const char32_t c = next_code_point(text, i);
  return c != invalid && unicode::is_white_space(c);
}

}  // namespace

bool is_valid_utf8(std::string_view text) {
  if (is_ascii(text)) return true;
  for (std::size_t i = 0; i < text.size();) {
    if (next_code_point(text, i) == invalid) return false;
  }
  return true;
}

std::string sanitize_utf8(std::string_view text) {
  if (is_valid_utf8(text)) return std::string(text);
  std::string out;
  out.reserve(text.size() + 8);
  decode_utf8(text, [&](char32_t c) { append_utf8(out, c); });
  return out;
}

std::u16string utf8_to_utf16(std::string_view text) {
  std::u16string out;
  out.reserve(text.size());
  decode_utf8(text, [&](char32_t c) { append_utf16(out, c); });
  return out;
}

std::optional<std::u16string> utf8_to_utf16_strict(std::string_view text) {
  std::u16string out;
  out.reserve(text.size());
  if (!decode_utf8(text, [&](char32_t c) { append_utf16(out, c); })) return std::nullopt;
  return out;
}

std::string utf16_to_utf8(std::u16string_view text) {
  std::string out;
  decode_utf16(text, out);
  return out;
}

std::optional<std::string> utf16_to_utf8_strict(std::u16string_view text) {
  std::string out;
  if (!decode_utf16(text, out)) return std::nullopt;
  return out;
}

std::size_t unfinished_utf8_tail(std::string_view bytes) {
  // The last byte that starts a character, within the three a longest character may still lack.
  for (std::size_t back = 1; back <= std::min<std::size_t>(3, bytes.size()); ++back) {
    const auto byte = static_cast<unsigned char>(bytes[bytes.size() - back]);
    if ((byte & 0xC0) == 0x80) continue;  // a continuation byte
    const std::size_t length = (byte & 0xE0) == 0xC0 ? 2 : (byte & 0xF0) == 0xE0 ? 3 : (byte & 0xF8) == 0xF0 ? 4 : 1;
    return length > back ? back : 0;
  }
  return 0;
}

std::string utf16le_to_utf8(std::string_view bytes) {
  const std::size_t count = bytes.size() / 2;
  const auto unit = [&](std::size_t i) {
    return static_cast<char16_t>(static_cast<unsigned char>(bytes[2 * i]) |
                                 (static_cast<unsigned char>(bytes[2 * i + 1]) << 8));
  };
  // Texts stored in files are mostly ASCII: one pass copies the low bytes and notes whether any unit was wider.
  std::string out(count, '\0');
  char* to = out.data();
  char16_t seen = 0;
  for (std::size_t i = 0; i < count; ++i) {
    const char16_t u = unit(i);
    seen |= u;
    to[i] = static_cast<char>(u);
  }
  if (seen < 0x80) return out;
  out.clear();
  decode_utf16(count, unit, out);
  return out;
}

namespace {

using byte_words::high_bits;
using byte_words::ones;

// Flips bit 5 (upper <-> lower case) of each byte of `word` that lies in [first, last], both ASCII letters.
// Adding to the low seven bits of a byte sets its high bit once the byte reaches a bound, and never carries
// into the next byte; bytes of 0x80 and above are left alone (their text takes the full mapping anyway).
std::uint64_t flip_letters(std::uint64_t word, unsigned char first, unsigned char last) {
  const std::uint64_t low_bits = word & ~high_bits;
  const std::uint64_t from_first = low_bits + ones * (0x80 - first);
  const std::uint64_t past_last = low_bits + ones * (0x80 - last - 1);
  return word ^ (((from_first ^ past_last) & ~word & high_bits) >> 2);
}

// ASCII text maps letter by letter (the common case, with no conversion), eight bytes at a time: every path id of
// a scan is made here. Anything else takes the full mapping.
void map_case(std::string_view text, char first, char last, std::u16string (*full)(std::u16string_view),
              std::string& out) {
  out.resize(text.size());
  char* to = out.data();
  const char* from = text.data();
  const std::size_t size = text.size();
  const auto low = static_cast<unsigned char>(first);
  const auto high = static_cast<unsigned char>(last);
  std::uint64_t seen = 0;
  const auto map_word = [&](std::size_t at) {
    const std::uint64_t word = byte_words::load<std::uint64_t>(from + at);
    seen |= word;
    byte_words::store(to + at, flip_letters(word, low, high));
  };
  if (size >= sizeof(std::uint64_t)) {
    for (std::size_t at = 0; at + sizeof(std::uint64_t) <= size; at += sizeof(std::uint64_t)) map_word(at);
    // A short tail is mapped as the text's last whole word, again over bytes already mapped from the same source.
    if (size % sizeof(std::uint64_t) != 0) map_word(size - sizeof(std::uint64_t));
  } else {
    for (std::size_t i = 0; i < size; ++i) {
      const auto c = static_cast<unsigned char>(from[i]);
      seen |= c;
      to[i] = static_cast<char>(c >= low && c <= high ? c ^ 0x20 : c);
    }
  }
  if ((seen & high_bits) != 0) out = utf16_to_utf8(full(utf8_to_utf16(text)));
}

}  // namespace

std::string to_lower(std::string_view text) {
  std::string out;
  assign_lower(out, text);
  return out;
}

void assign_lower(std::string& out, std::string_view text) { map_case(text, 'A', 'Z', unicode::to_lower_full, out); }

std::string to_upper(std::string_view text) {
  std::string out;
  map_case(text, 'a', 'z', unicode::to_upper_full, out);
  return out;
}

std::string_view trim(std::string_view text) {
  // Invalid bytes count as content; a white-space character is always a whole valid sequence.
  std::size_t begin = text.size();
  std::size_t end = 0;
  for (std::size_t i = 0; i < text.size();) {
    const std::size_t start = i;
    if (!is_white_space_at(text, i)) {
      if (begin == text.size()) begin = start;
      end = i;
    }
  }
  return begin >= end ? std::string_view() : text.substr(begin, end - begin);
}

std::vector<std::string_view> split_white_space(std::string_view text) {
  std::vector<std::string_view> pieces;
  std::size_t piece_start = std::string_view::npos;
  for (std::size_t i = 0; i < text.size();) {
    const std::size_t start = i;
    if (is_white_space_at(text, i)) {
      if (piece_start != std::string_view::npos) pieces.push_back(text.substr(piece_start, start - piece_start));
      piece_start = std::string_view::npos;
    } else if (piece_start == std::string_view::npos) {
      piece_start = start;
    }
  }
  if (piece_start != std::string_view::npos) pieces.push_back(text.substr(piece_start));
  return pieces;
}

bool equals_ignore_case(std::string_view a, std::string_view b) { return a == b || to_lower(a) == to_lower(b); }

bool equals_ignore_ascii_case(std::string_view a, std::string_view b) {
  const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
  return std::equal(a.begin(), a.end(), b.begin(), b.end(), [&](char x, char y) { return lower(x) == lower(y); });
}

}  // namespace orivane::core
