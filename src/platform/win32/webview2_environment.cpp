// clang-format off
#include <windows.h>
// clang-format on

#include "platform/win32/webview2_environment.hpp"

#include "platform/win32/com_ptr.hpp"
#include "platform/win32/wide.hpp"

namespace orivane::platform::win32 {

core::Error hresult_error(wv::HResult result, std::string_view context) {
  return com_error(static_cast<HRESULT>(result), context);
}

core::Result<RuntimeLibrary> RuntimeLibrary::load(const WebViewRuntime& runtime) {
  auto library = load_dynamic_library(runtime.library, LibrarySearch::full_path);
  if (!library) {
    return core::user_error("Orivane 无法载入 Microsoft Edge WebView2 Runtime（" + runtime.library + "）：" +
                            library.error().message + "。请从 " + std::string(webview_runtime_download) +
                            " 重新安装它，再启动 Orivane。");
  }
  return RuntimeLibrary(std::move(*library), runtime.kind);
}

core::Result<void> RuntimeLibrary::create_environment(const std::wstring& browser_arguments,
                                                      const std::wstring& user_data_folder,
                                                      EnvironmentDone done) const {
  auto options = make_environment_options(browser_arguments, wide(oldest_webview_runtime));
  // What comes back is asked for its interface, as the loader does, rather than taken on trust.
  auto completed = EnvironmentCompleted::make(
      wv::iid_environment_completed_handler, [done = std::move(done)](wv::HResult result, void* made) -> wv::HResult {
        auto environment = WvRef<wv::UnknownVtbl>::share(made).query<wv::EnvironmentVtbl>(wv::iid_environment);
        if (result >= 0 && !environment) result = no_interface;
        done(result, std::move(environment));
        return 0;
      });
  wv::HResult called = 0;
  if (m_kind == WebViewRuntimeKind::loader) {
    auto* create =
        library_function<wv::CreateEnvironmentWithOptions>(m_library, "CreateCoreWebView2EnvironmentWithOptions");
    if (create == nullptr) return last_error("WebView2Loader.dll 中没有创建环境的入口");
    called = create(nullptr, user_data_folder.c_str(), options.get(), completed.get());
  } else {
    auto* create =
        library_function<wv::CreateEnvironmentInternal>(m_library, "CreateWebViewEnvironmentWithOptionsInternal");
    if (create == nullptr) return last_error("它的库中没有创建环境的入口");
    const auto kind = m_kind == WebViewRuntimeKind::fixed_version ? wv::runtime_fixed_version : wv::runtime_installed;
    called = create(1, kind, user_data_folder.c_str(), options.get(), completed.get());
  }
  if (called < 0) return hresult_error(called, "它拒绝启动");
  return core::ok();
}

}  // namespace orivane::platform::win32
