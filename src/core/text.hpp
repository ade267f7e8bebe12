#pragma once
// Text helpers shared by every module: UTF-8 validity, UTF-8/UTF-16 conversion, and the one
// Unicode lower-casing and White_Space trimming used wherever ids and keys are made.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace orivane::core {

bool is_valid_utf8(std::string_view text);

// Replaces every invalid UTF-8 sequence with U+FFFD.
std::string sanitize_utf8(std::string_view text);

std::u16string utf8_to_utf16(std::string_view text);                        // lossy: U+FFFD
std::optional<std::u16string> utf8_to_utf16_strict(std::string_view text);  // none when invalid
std::string utf16_to_utf8(std::u16string_view text);                        // lossy: U+FFFD
std::optional<std::string> utf16_to_utf8_strict(std::u16string_view text);  // none when invalid
// How many bytes at the end of `bytes` begin a character whose rest has not come yet (0 to 3): what a writer that
// converts text piece by piece keeps for the next piece. A broken sequence counts as whole, to be replaced.
std::size_t unfinished_utf8_tail(std::string_view bytes);
// UTF-16 stored as little-endian bytes, as file formats hold it (lossy: U+FFFD); a lone last byte is ignored.
std::string utf16le_to_utf8(std::string_view bytes);

// Full Unicode lower case (root locale, so "İ" becomes "i̇"); invalid input is sanitised first.
std::string to_lower(std::string_view text);
// The same into `out`, whose storage is reused (a loop over many texts then allocates only for the longest);
// `text` must not lie inside `out`.
void assign_lower(std::string& out, std::string_view text);

// Full Unicode upper case (root locale, so "ß" becomes "SS"); invalid input is sanitised first.
std::string to_upper(std::string_view text);

// Removes leading and trailing characters with the Unicode White_Space property.
std::string_view trim(std::string_view text);
// The pieces between runs of White_Space characters; no empty pieces.
std::vector<std::string_view> split_white_space(std::string_view text);

bool equals_ignore_case(std::string_view a, std::string_view b);

// Equal when only ASCII letters differ in case (header names, host names, ASCII file names).
bool equals_ignore_ascii_case(std::string_view a, std::string_view b);

}  // namespace orivane::core
