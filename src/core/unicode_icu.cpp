// The ICU backend of the Unicode services.
#include <unicode/uchar.h>
#include <unicode/ustring.h>

#include "core/unicode_backend.hpp"

namespace orivane::core::unicode {

std::u16string to_lower_full(std::u16string_view text) {
  const auto* source = reinterpret_cast<const UChar*>(text.data());
  const auto source_length = static_cast<int32_t>(text.size());
  std::u16string lowered(text.size() + 16, u'\0');
  UErrorCode status = U_ZERO_ERROR;
  int32_t length = u_strToLower(reinterpret_cast<UChar*>(lowered.data()), static_cast<int32_t>(lowered.size()), source,
                                source_length, "", &status);
  if (status == U_BUFFER_OVERFLOW_ERROR) {
    lowered.assign(static_cast<std::size_t>(length), u'\0');
    status = U_ZERO_ERROR;
    length = u_strToLower(reinterpret_cast<UChar*>(lowered.data()), length, source, source_length, "", &status);
  }
  if (U_FAILURE(status)) return std::u16string(text);
  lowered.resize(static_cast<std::size_t>(length));
  return lowered;
}

bool is_white_space(char32_t code_point) { return u_isUWhiteSpace(static_cast<UChar32>(code_point)) != 0; }

}  // namespace orivane::core::unicode
