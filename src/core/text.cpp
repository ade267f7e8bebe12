#include "core/text.hpp"

#include <unicode/uchar.h>
#include <unicode/ustring.h>
#include <unicode/utf8.h>

#include <algorithm>
#include <vector>

namespace orivane::core {
namespace {

constexpr UChar32 replacement = 0xFFFD;

bool is_ascii(std::string_view text) {
  return std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

// Decodes one code point at text[i], advancing i; invalid sequences give a negative value.
UChar32 next_code_point(std::string_view text, int32_t& i) {
  UChar32 c = 0;
  const auto* bytes = reinterpret_cast<const uint8_t*>(text.data());
  U8_NEXT(bytes, i, static_cast<int32_t>(text.size()), c);
  return c;
}

template <typename Sink>
bool decode_utf8(std::string_view text, Sink&& sink) {
  bool valid = true;
  for (int32_t i = 0; i < static_cast<int32_t>(text.size());) {
    UChar32 c = next_code_point(text, i);
    if (c < 0) {
      valid = false;
      c = replacement;
    }
    sink(c);
  }
  return valid;
}

void append_utf8(std::string& out, UChar32 c) {
  char buffer[U8_MAX_LENGTH];
  int32_t length = 0;
  U8_APPEND_UNSAFE(reinterpret_cast<uint8_t*>(buffer), length, c);
  out.append(buffer, static_cast<std::size_t>(length));
}

void append_utf16(std::u16string& out, UChar32 c) {
  if (c <= 0xFFFF) {
    out.push_back(static_cast<char16_t>(c));
  } else {
    out.push_back(static_cast<char16_t>(U16_LEAD(c)));
    out.push_back(static_cast<char16_t>(U16_TRAIL(c)));
  }
}

bool decode_utf16(std::u16string_view text, std::string& out) {
  bool valid = true;
  for (int32_t i = 0; i < static_cast<int32_t>(text.size());) {
    UChar32 c = 0;
    U16_NEXT(text.data(), i, static_cast<int32_t>(text.size()), c);
    if (U_IS_SURROGATE(c)) {
      valid = false;
      c = replacement;
    }
    append_utf8(out, c);
  }
  return valid;
}

}  // namespace

bool is_valid_utf8(std::string_view text) {
  if (is_ascii(text)) return true;  // most texts; a plain scan is much cheaper than decoding
  for (int32_t i = 0; i < static_cast<int32_t>(text.size());) {
    if (next_code_point(text, i) < 0) return false;
  }
  return true;
}

std::string sanitize_utf8(std::string_view text) {
  if (is_valid_utf8(text)) return std::string(text);
  std::string out;
  out.reserve(text.size() + 8);
  decode_utf8(text, [&](UChar32 c) { append_utf8(out, c); });
  return out;
}

std::u16string utf8_to_utf16(std::string_view text) {
  std::u16string out;
  out.reserve(text.size());
  decode_utf8(text, [&](UChar32 c) { append_utf16(out, c); });
  return out;
}

std::optional<std::u16string> utf8_to_utf16_strict(std::string_view text) {
  std::u16string out;
  out.reserve(text.size());
  if (!decode_utf8(text, [&](UChar32 c) { append_utf16(out, c); })) return std::nullopt;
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

std::string to_lower(std::string_view text) {
  if (is_ascii(text)) {
    std::string out(text);
    for (char& c : out) {
      if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return out;
  }
  const std::u16string source = utf8_to_utf16(text);
  std::u16string lowered(source.size() + 16, u'\0');
  UErrorCode status = U_ZERO_ERROR;
  int32_t length =
      u_strToLower(reinterpret_cast<UChar*>(lowered.data()), static_cast<int32_t>(lowered.size()),
                   reinterpret_cast<const UChar*>(source.data()), static_cast<int32_t>(source.size()), "", &status);
  if (status == U_BUFFER_OVERFLOW_ERROR) {
    lowered.assign(static_cast<std::size_t>(length), u'\0');
    status = U_ZERO_ERROR;
    length =
        u_strToLower(reinterpret_cast<UChar*>(lowered.data()), length, reinterpret_cast<const UChar*>(source.data()),
                     static_cast<int32_t>(source.size()), "", &status);
  }
  if (U_FAILURE(status)) return sanitize_utf8(text);
  lowered.resize(static_cast<std::size_t>(length));
  return utf16_to_utf8(lowered);
}

std::string_view trim(std::string_view text) {
  // Find the first and last code points that are not White_Space; invalid bytes count as content.
  int32_t begin = 0;
  const auto size = static_cast<int32_t>(text.size());
  while (begin < size) {
    int32_t next = begin;
    const UChar32 c = next_code_point(text, next);
    if (c < 0 || !u_isUWhiteSpace(c)) break;
    begin = next;
  }
  int32_t end = size;
  while (end > begin) {
    int32_t previous = end;
    UChar32 c = 0;
    U8_PREV(reinterpret_cast<const uint8_t*>(text.data()), begin, previous, c);
    if (c < 0 || !u_isUWhiteSpace(c)) break;
    end = previous;
  }
  return text.substr(static_cast<std::size_t>(begin), static_cast<std::size_t>(end - begin));
}

bool equals_ignore_case(std::string_view a, std::string_view b) { return a == b || to_lower(a) == to_lower(b); }

}  // namespace orivane::core
