// The system's words for failed calls and their numbers, and the Desktop's refused redirection in them alone.
#include <gtest/gtest.h>
#include <windows.h>
// After windows.h: the thread's COM error object and a context menu's interface id.
#include <ole2.h>
#include <shobjidl.h>

#include "platform/platform.hpp"
#include "platform/win32/com_ptr.hpp"
#include "platform/win32/webview2_environment.hpp"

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

// Leaves an error object with these words on the calling thread, as a failing method of an object that sets one
// does.
void leave_error_object(const wchar_t* words) {
  ComPtr<ICreateErrorInfo> made;
  ASSERT_EQ(::CreateErrorInfo(made.out()), S_OK);
  ASSERT_EQ(made->SetDescription(const_cast<LPOLESTR>(words)), S_OK);
  ComPtr<IErrorInfo> info;
  ASSERT_EQ(made->QueryInterface(IID_IErrorInfo, reinterpret_cast<void**>(info.out())), S_OK);
  ASSERT_EQ(::SetErrorInfo(0, info.get()), S_OK);
}

// An object that keeps its failures' words in the thread's error object for IContextMenu only. A COM object ends
// through Release, never through its interface, which has no virtual destructor.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wnon-virtual-dtor"
class WordyHandler final : public ISupportErrorInfo {
 public:
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID id, void** out) override {
    if (id != IID_IUnknown && id != IID_ISupportErrorInfo) {
      *out = nullptr;
      return E_NOINTERFACE;
    }
    *out = static_cast<ISupportErrorInfo*>(this);
    return S_OK;
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return 1; }
  ULONG STDMETHODCALLTYPE Release() override { return 1; }
  HRESULT STDMETHODCALLTYPE InterfaceSupportsErrorInfo(REFIID id) override {
    return id == IID_IContextMenu ? S_OK : S_FALSE;
  }
};
#pragma GCC diagnostic pop

// Fault guarded: a failed call's text was read from the thread's error object whatever the call, so it could be an
// earlier call's words.
TEST(Win32Errors, TheErrorObjectIsReadOnlyAfterAMethodWhoseObjectSetsItForThatInterface) {
  WordyHandler handler;
  const std::string table = system_message(static_cast<unsigned long>(E_FAIL));
  leave_error_object(L"words of an earlier call");
  EXPECT_EQ(hresult_message(E_FAIL), table) << "a function sets no error object";
  EXPECT_EQ(hresult_message(E_FAIL, &handler, IID_IShellFolder), table) << "nor does an interface it does not name";
  leave_error_object(L"the handler's own words\r\n");
  EXPECT_EQ(hresult_message(E_FAIL, &handler, IID_IContextMenu), "the handler's own words");
  EXPECT_EQ(com_error(E_FAIL, "invoking", &handler, IID_IContextMenu).message, "invoking: " + table + " (0x80004005)")
      << "the words are read once";
}

// Fault guarded: log lines and messages carried no error number, and the runtime's message ended in "..".
TEST(Win32Errors, EveryFailureNamesItsNumberOnceInOneForm) {
  struct Case {
    core::Error error;
    std::string ends_with;
  };
  const Case cases[] = {
      {error_from(ERROR_ACCESS_DENIED, "opening"), system_message(ERROR_ACCESS_DENIED) + " (os error 5)"},
      {error_from(ERROR_FILE_EXISTS, "moving"), " (os error 183)"},  // its synonym, the seam's one code
      {com_error(HRESULT_FROM_WIN32(ERROR_ACCESS_DENIED), "saving"),
       system_message(ERROR_ACCESS_DENIED) + " (0x80070005)"},
      {com_error(E_NOTIMPL, "recycling"), system_message(static_cast<unsigned long>(E_NOTIMPL)) + " (0x80004001)"},
      {hresult_error(static_cast<wv::HResult>(E_INVALIDARG), "它无法启动"), " (0x80070057)"},
  };
  for (const auto& c : cases) EXPECT_TRUE(c.error.message.ends_with(c.ends_with)) << c.error.message;
  ::SetLastError(ERROR_INVALID_HANDLE);
  const auto closing = last_error("closing");
  EXPECT_TRUE(closing.message.ends_with(" (os error 6)")) << closing.message;
  EXPECT_EQ(core::with_os_error_number(closing.message, closing.code), closing.message) << "a message names it once";

  auto missing =
      RuntimeLibrary::load({.kind = WebViewRuntimeKind::loader, .library = "C:\\nowhere\\WebView2Loader.dll"});
  ASSERT_FALSE(missing);
  EXPECT_EQ(missing.error().message.find(".."), std::string::npos) << missing.error().message;
  EXPECT_NE(missing.error().message.find("(os error "), std::string::npos) << missing.error().message;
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
