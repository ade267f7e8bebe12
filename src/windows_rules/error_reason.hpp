#pragma once
// Why something failed, as the person is told it: the failures a person meets with files (a missing file, a name
// already taken, no permission, a file another program holds, a full disk, a read-only medium, a path too long) in
// the program's own words, whatever the system's language; any other failure in the system's text, the only words
// there are for it. The log keeps the system's text beside the program's words, for whoever looks into a failure.

#include <string>
#include <string_view>

#include "core/result.hpp"

namespace orivane::windows_rules {

// "没有访问权限" for error_code::access_denied; empty for a code without words of the program's.
std::string_view words_for_failure(int code);

// The program's words for the failure, else the system's text.
std::string reason_for_person(const core::Error& error);

// The program's words and the system's text after them, "没有访问权限（Permission denied）"; the system's text alone
// for a failure without words of the program's.
std::string reason_for_log(const core::Error& error);

}  // namespace orivane::windows_rules
