// The ICU backend of the Unicode services.
#include <unicode/uchar.h>
#include <unicode/ustring.h>

#include "core/unicode_backend.hpp"

namespace orivane::core::unicode {

namespace {

using CaseMapping = int32_t (*)(UChar*, int32_t, const UChar*, int32_t, const char*, UErrorCode*);

std::u16string map_case(std::u16string_view text, CaseMapping mapping) {
  const auto* source = reinterpret_cast<const UChar*>(text.data());
  const auto source_length = static_cast<int32_t>(text.size());
  std::u16string mapped(text.size() + 16, u'\0');
  UErrorCode status = U_ZERO_ERROR;
  int32_t length = mapping(reinterpret_cast<UChar*>(mapped.data()), static_cast<int32_t>(mapped.size()), source,
                           source_length, "", &status);
  if (status == U_BUFFER_OVERFLOW_ERROR) {
    mapped.assign(static_cast<std::size_t>(length), u'\0');
    status = U_ZERO_ERROR;
    length = mapping(reinterpret_cast<UChar*>(mapped.data()), length, source, source_length, "", &status);
  }
  if (U_FAILURE(status)) return std::u16string(text);
  mapped.resize(static_cast<std::size_t>(length));
  return mapped;
}

}  // namespace

std::u16string to_lower_full(std::u16string_view text) { return map_case(text, u_strToLower); }

std::u16string to_upper_full(std::u16string_view text) { return map_case(text, u_strToUpper); }

bool is_white_space(char32_t code_point) { return u_isUWhiteSpace(static_cast<UChar32>(code_point)) != 0; }

}  // namespace orivane::core::unicode
