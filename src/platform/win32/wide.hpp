#pragma once
// The seam speaks UTF-8; Windows' wide calls speak UTF-16. These convert at the boundary, and turn a failed
// call's error number into the error value every platform reports.

#include <string>
#include <string_view>

#include "core/result.hpp"

namespace orivane::platform::win32 {

std::wstring wide(std::string_view text);
std::string narrow(std::wstring_view text);

// A path text with "/" turned into "\", the form the wide file calls expect.
std::wstring wide_path(std::string_view path);

// The system's description of a Windows error number (or of a whole HRESULT), without its line end; "error N"
// when the system has none.
std::string system_message(unsigned long code);

// The seam's code for a Windows error number: synonyms folded into one code.
int seam_code(unsigned long code);

// The error value for a Windows error number: the number (with synonyms folded into the seam's codes) and the
// context followed by the system's own description and that number, "…: Access is denied. (os error 5)", so that
// every message and log line made from it names the error.
core::Error error_from(unsigned long code, std::string_view context);
// The same for the calling thread's last error.
core::Error last_error(std::string_view context);

}  // namespace orivane::platform::win32
