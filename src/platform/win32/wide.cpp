#include "platform/win32/wide.hpp"

#include <windows.h>

#include <cstdio>

#include "core/text.hpp"
#include "platform/types.hpp"

namespace orivane::platform::win32 {

std::wstring wide(std::string_view text) {
  const std::u16string utf16 = core::utf8_to_utf16(text);
  return std::wstring(utf16.begin(), utf16.end());
}

std::string narrow(std::wstring_view text) {
  return core::utf16_to_utf8(std::u16string_view(reinterpret_cast<const char16_t*>(text.data()), text.size()));
}

std::wstring wide_path(std::string_view path) {
  std::wstring out = wide(path);
  for (auto& c : out) {
    if (c == L'/') c = L'\\';
  }
  return out;
}

std::string system_message(unsigned long code) {
  wchar_t* text = nullptr;
  const DWORD length =
      ::FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                       nullptr, code, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
  std::string description;
  if (length > 0) {
    description = narrow(std::wstring_view(text, length));
  } else {
    // An HRESULT reads best as the hexadecimal number it is documented by.
    char number[24];
    std::snprintf(number, sizeof number, code > 0xFFFF ? "error 0x%08lX" : "error %lu", code);
    description = number;
  }
  ::LocalFree(text);
  while (!description.empty() &&
         (description.back() == '\n' || description.back() == '\r' || description.back() == ' '))
    description.pop_back();
  return description;
}

int seam_code(unsigned long code) {
  // Windows reports an existing target of a move or copy as "file exists"; the seam has one code for both.
  return code == ERROR_FILE_EXISTS ? error_code::already_exists
         : code == ERROR_NO_DATA   ? error_code::broken_pipe
                                   : static_cast<int>(code);
}

core::Error error_from(unsigned long code, std::string_view context) {
  const int folded = seam_code(code);
  return core::Error{folded, core::with_os_error_number(std::string(context) + ": " + system_message(code), folded)};
}

core::Error last_error(std::string_view context) { return error_from(::GetLastError(), context); }

}  // namespace orivane::platform::win32
