#pragma once
// The Unicode services text.cpp cannot do by itself: full lower- and upper-casing and the White_Space property. Each
// build links exactly one backend, chosen in src/core/CMakeLists.txt: ICU where the system has it, the
// system's own case tables on Windows (see docs/architecture.md, "The Windows build").

#include <string>
#include <string_view>

namespace orivane::core::unicode {

// Full lower case of well-formed UTF-16 text in the root locale ("İ" becomes "i̇", a final "Σ" becomes "ς").
std::u16string to_lower_full(std::u16string_view text);

// Full upper case in the root locale ("ß" becomes "SS").
std::u16string to_upper_full(std::u16string_view text);

bool is_white_space(char32_t code_point);

}  // namespace orivane::core::unicode
