// The program's text for a console, as the console shows it.
#include "platform/win32/console_text.hpp"

#include <gtest/gtest.h>
#include <io.h>
#include <windows.h>

#include <cstdio>
#include <functional>
#include <ostream>
#include <string>

namespace orivane::platform::win32 {
namespace {

// What a fresh screen buffer of the console shows on its first line after `write` wrote to it.
std::wstring shown_after(const std::function<void(HANDLE)>& write) {
  const HANDLE screen = ::CreateConsoleScreenBuffer(GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                                    nullptr, CONSOLE_TEXTMODE_BUFFER, nullptr);
  if (screen == INVALID_HANDLE_VALUE) return L"no screen buffer";
  write(screen);
  std::wstring shown(32, L' ');
  DWORD read = 0;
  (void)::ReadConsoleOutputCharacterW(screen, shown.data(), static_cast<DWORD>(shown.size()), {0, 0}, &read);
  ::CloseHandle(screen);
  shown.resize(read);
  return shown.substr(0, shown.find_last_not_of(L' ') + 1);
}

// Regression: start failures came out garbled in cmd and PowerShell: the program's UTF-8 bytes were read in the
// console's code page. A console is now given wide characters, and a character cut between two writes comes whole.
TEST(ConsoleText, AConsoleShowsTheProgramsTextWhateverItsCodePage) {
  // A console of this process's own: the one a test starts with under Wine cannot make screen buffers.
  (void)::FreeConsole();
  if (!::AllocConsole()) GTEST_SKIP() << "no console to be had here: " << ::GetLastError();
  const std::string text = "Orivane: Café née";
  for (const UINT code_page : {437u, 850u}) {
    SCOPED_TRACE(code_page);
    ASSERT_TRUE(::SetConsoleOutputCP(code_page));
    const std::wstring as_bytes = shown_after([&](HANDLE screen) {
      DWORD written = 0;
      ::WriteFile(screen, text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
    });
    EXPECT_NE(as_bytes, L"Orivane: Caf\u00e9 n\u00e9e") << "the bytes alone are read in the code page";
    const std::wstring as_text = shown_after([&](HANDLE screen) {
      auto buffer = console_text_buffer(screen);
      ASSERT_TRUE(buffer);
      std::ostream out(buffer.get());
      out << text.substr(0, 13) << std::flush << text.substr(13) << std::flush;  // cut inside "é"
    });
    EXPECT_EQ(as_text, L"Orivane: Caf\u00e9 n\u00e9e");
  }
  (void)::FreeConsole();
}

// Regression: a program started from cmd or PowerShell attached to their console and reopened its streams on it for
// writing only, a handle whose mode cannot be read, so it was taken for no console and its Chinese lines came out as
// bytes read in the console's code page. The streams are reopened for reading too.
TEST(ConsoleText, AStreamReopenedOnTheConsoleIsKnownAsOne) {
  (void)::FreeConsole();
  if (!::AllocConsole()) GTEST_SKIP() << "no console to be had here: " << ::GetLastError();
  const HANDLE write_only =
      ::CreateFileW(L"CONOUT$", GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(write_only, INVALID_HANDLE_VALUE) << ::GetLastError();
  EXPECT_FALSE(console_text_buffer(write_only)) << "a console opened for writing only tells no mode";
  ::CloseHandle(write_only);
  std::FILE* stream = std::fopen("NUL", "w");
  ASSERT_NE(stream, nullptr);
  ASSERT_TRUE(reopen_on_console(stream));
  EXPECT_TRUE(console_text_buffer(reinterpret_cast<HANDLE>(::_get_osfhandle(::_fileno(stream)))));
  std::fclose(stream);
  (void)::FreeConsole();
}

// A pipe or a file is no console: it keeps the program's UTF-8 bytes (ProcessesContract.AProgramsLinesReachAPipe…).
TEST(ConsoleText, APipeOrNoHandleIsNoConsole) {
  HANDLE read = nullptr;
  HANDLE write = nullptr;
  ASSERT_TRUE(::CreatePipe(&read, &write, nullptr, 0));
  EXPECT_FALSE(console_text_buffer(write));
  EXPECT_FALSE(console_text_buffer(INVALID_HANDLE_VALUE));
  EXPECT_FALSE(console_text_buffer(nullptr));
  ::CloseHandle(read);
  ::CloseHandle(write);
}

}  // namespace
}  // namespace orivane::platform::win32
