#pragma once
// Why something failed, as the person is told it: the errors a person meets with files (no permission, a full disk,
// a file another program holds) in the pages' language, the system's own text after it, which may be in another
// language; any other error in the system's text alone.

#include <string>

#include "core/result.hpp"

namespace orivane::windows_rules {

// "没有访问权限（Permission denied）" for error_code::access_denied with that text.
std::string reason_for_person(const core::Error& error);

}  // namespace orivane::windows_rules
