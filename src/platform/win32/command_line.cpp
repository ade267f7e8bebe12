#include "platform/win32/command_line.hpp"

namespace orivane::platform::win32 {
namespace {

void append_quoted(std::wstring& out, const std::wstring& argument) {
  if (!argument.empty() && argument.find_first_of(L" \t\n\v\"") == std::wstring::npos) {
    out += argument;
    return;
  }
  out += L'"';
  std::size_t backslashes = 0;
  for (const wchar_t c : argument) {
    if (c == L'\\') {
      ++backslashes;
      continue;
    }
    // Backslashes double only before a quote; the quote itself is escaped.
    out.append(c == L'"' ? backslashes * 2 + 1 : backslashes, L'\\');
    backslashes = 0;
    out += c;
  }
  out.append(backslashes * 2, L'\\');  // before the closing quote
  out += L'"';
}

}  // namespace

std::wstring command_line(const std::wstring& program, const std::vector<std::wstring>& arguments) {
  std::wstring out;
  append_quoted(out, program);
  for (const auto& argument : arguments) {
    out += L' ';
    append_quoted(out, argument);
  }
  return out;
}

}  // namespace orivane::platform::win32
