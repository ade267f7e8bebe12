#pragma once
// Builds a Windows command line that the C runtime of the started program splits back into exactly the given
// arguments (the quoting rules of CommandLineToArgvW); no shell ever reads it.

#include <string>
#include <vector>

namespace orivane::platform::win32 {

std::wstring command_line(const std::wstring& program, const std::vector<std::wstring>& arguments);

}  // namespace orivane::platform::win32
