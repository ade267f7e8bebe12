// The system's words for failed COM calls, and the Desktop's refused redirection in them alone.
#include <gtest/gtest.h>
#include <windows.h>

#include "platform/platform.hpp"
#include "platform/win32/com_ptr.hpp"

namespace orivane::platform::win32 {
namespace {

// Fault guarded: an HRESULT outside the Win32 facility was described by its low word, another error's text.
TEST(Win32Errors, AnHresultIsDescribedByTheWin32ErrorInsideItOrElseByItself) {
  struct Case {
    HRESULT result;
    unsigned long described_by;
    int code;
  };
  const Case cases[] = {
      {HRESULT_FROM_WIN32(ERROR_ACCESS_DENIED), ERROR_ACCESS_DENIED, ERROR_ACCESS_DENIED},
      {HRESULT_FROM_WIN32(ERROR_FILE_EXISTS), ERROR_FILE_EXISTS, platform::error_code::already_exists},
      {E_FAIL, static_cast<unsigned long>(E_FAIL), static_cast<int>(E_FAIL)},
      {E_NOTIMPL, static_cast<unsigned long>(E_NOTIMPL), static_cast<int>(E_NOTIMPL)},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(hresult_message(c.result), system_message(c.described_by)) << std::hex << c.result;
    EXPECT_EQ(hresult_code(c.result), c.code) << std::hex << c.result;
  }
  EXPECT_NE(hresult_message(E_FAIL), system_message(HRESULT_CODE(E_FAIL)));
}

// Fault guarded: the refusal put an English context before the system's message, which the person reads inside
// the program's own Chinese sentence.
TEST(Win32Errors, ARefusedDesktopRedirectionIsTheSystemsMessageAlone) {
  if (const HMODULE ntdll = ::GetModuleHandleW(L"ntdll.dll");
      ntdll != nullptr && ::GetProcAddress(ntdll, "wine_get_version") != nullptr) {
    GTEST_SKIP() << "Wine does not implement SHSetKnownFolderPath (a call ends the process)";
  }
  auto made = make_platform();
  ASSERT_TRUE(made) << made.error().message;
  auto& folders = (*made)->known_folders;
  auto desktop = folders.path(KnownFolder::desktop);
  ASSERT_TRUE(desktop) << desktop.error().message;
  auto refused = folders.redirect(KnownFolder::desktop, "C:\\no such folder\\<refused>");
  if (refused) {
    (void)folders.redirect(KnownFolder::desktop, *desktop);
    GTEST_SKIP() << "this system took a folder that cannot exist";
  }
  // The code is the Win32 error inside the result, or the whole result: the message table knows either.
  EXPECT_EQ(refused.error().message, system_message(static_cast<unsigned long>(refused.error().code)));
  EXPECT_EQ(refused.error().message.find("cannot"), std::string::npos) << refused.error().message;
}

}  // namespace
}  // namespace orivane::platform::win32
