// Built into core (see src/core/CMakeLists.txt): the environment as Windows keeps it, in UTF-16. The C
// library's getenv would give it in the ANSI code page, which cannot hold every path.
#include <windows.h>

#include "core/env.hpp"
#include "core/text.hpp"

namespace orivane::core {

std::optional<std::string> system_env_var(std::string_view name) {
  const auto wide_name = utf8_to_utf16_strict(name);
  if (!wide_name) return std::nullopt;
  const auto* variable = reinterpret_cast<const wchar_t*>(wide_name->c_str());
  std::u16string value;
  // The value may change between asking its size and reading it: read until it fits.
  for (DWORD room = 0;;) {
    ::SetLastError(ERROR_SUCCESS);
    const DWORD length = ::GetEnvironmentVariableW(variable, reinterpret_cast<wchar_t*>(value.data()), room);
    if (length == 0) {
      if (::GetLastError() != ERROR_SUCCESS) return std::nullopt;  // unset
      value.clear();                                               // set to the empty text
      break;
    }
    if (length < room) {
      value.resize(length);
      break;
    }
    room = length;  // the size it needs, its NUL included
    value.assign(room, u'\0');
  }
  return utf16_to_utf8_strict(value);
}

}  // namespace orivane::core
