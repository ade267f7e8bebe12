// The program's text for a console, as the console shows it.
#include "platform/win32/console_text.hpp"

#include <gtest/gtest.h>
#include <windows.h>

#include <ostream>
#include <string>

namespace orivane::platform::win32 {
namespace {

// Regression: start failures came out garbled in cmd and PowerShell: the program's UTF-8 bytes were read in the
// console's code page. A console is now given wide characters, and a character cut between two writes comes whole.
TEST(ConsoleText, AConsoleShowsTheProgramsTextWhateverItsCodePage) {
  // A console of this process's own, and a screen buffer of the test's, so that nothing else written is read back.
  (void)::AllocConsole();
  const HANDLE screen = ::CreateConsoleScreenBuffer(GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                                    nullptr, CONSOLE_TEXTMODE_BUFFER, nullptr);
  if (screen == INVALID_HANDLE_VALUE) GTEST_SKIP() << "no console here: " << ::GetLastError();
  auto buffer = console_text_buffer(screen);
  ASSERT_TRUE(buffer);
  std::ostream out(buffer.get());
  const std::string text = "Orivane: Café née";
  out << text.substr(0, 13) << std::flush << text.substr(13) << std::flush;  // cut inside "é"

  std::wstring shown(32, L' ');
  DWORD read = 0;
  ASSERT_TRUE(::ReadConsoleOutputCharacterW(screen, shown.data(), static_cast<DWORD>(shown.size()), {0, 0}, &read));
  shown.resize(read);
  EXPECT_EQ(shown.substr(0, 17), L"Orivane: Caf\u00e9 n\u00e9e");
  ::CloseHandle(screen);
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
