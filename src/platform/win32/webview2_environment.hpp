#pragma once
// The WebView2 runtime's library once found and loaded, and how an environment (one browser process with its
// profile) is asked of it: through the loader's entry, or the runtime's own as the loader calls it. Include after
// <windows.h>.

#include <functional>
#include <string>

#include "core/result.hpp"
#include "platform/webview_runtime.hpp"
#include "platform/win32/dynamic_library.hpp"
#include "platform/win32/webview2_objects.hpp"

namespace orivane::platform::win32 {

class RuntimeLibrary {
 public:
  RuntimeLibrary() = default;
  // Loads the library found; fails with the message for the person.
  static core::Result<RuntimeLibrary> load(const WebViewRuntime& runtime);

  explicit operator bool() const { return static_cast<bool>(m_library); }

  // The environment, asked for through its interface id, or the runtime's failure.
  using EnvironmentDone = std::function<void(wv::HResult result, WvRef<wv::EnvironmentVtbl> environment)>;
  // On the runtime's thread: asks for a new environment, whose answer comes later on this thread. A refusal at once
  // fails here and `done` is never called.
  core::Result<void> create_environment(const std::wstring& browser_arguments, const std::wstring& user_data_folder,
                                        EnvironmentDone done) const;

 private:
  RuntimeLibrary(DynamicLibrary library, WebViewRuntimeKind kind) : m_library(std::move(library)), m_kind(kind) {}

  DynamicLibrary m_library;
  WebViewRuntimeKind m_kind = WebViewRuntimeKind::loader;
};

// A runtime failure as an error of the seam (a Windows error inside an HRESULT as that error), its text ending
// with the HRESULT: "…: The parameter is incorrect. (0x80070057)".
core::Error hresult_error(wv::HResult result, std::string_view context);

}  // namespace orivane::platform::win32
