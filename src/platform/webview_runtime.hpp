#pragma once
// Finding the WebView2 runtime that shows the pages on Windows, as the runtime's own loader finds it: the loader
// library WebView2Loader.dll where it sits beside the program (it then does all of this itself); a fixed-version
// runtime named by WEBVIEW2_BROWSER_EXECUTABLE_FOLDER; the installed (Evergreen) runtime's folder in the `EBWebView`
// value of its ClientState key, per user before machine-wide; and last its older registration (`pv` and `location`
// under Clients). The runtime's own library is then loaded directly. Works over the platform's files and registry,
// so the rule is the same under every implementation.

#include <string>
#include <string_view>

#include "core/result.hpp"
#include "platform/files.hpp"
#include "platform/registry.hpp"

namespace orivane::platform {

enum class WebViewRuntimeKind { loader, installed, fixed_version };

struct WebViewRuntime {
  WebViewRuntimeKind kind = WebViewRuntimeKind::loader;
  std::string library;  // the library to load, a program path
  std::string version;  // the installed runtime's version; empty for the loader and a fixed-version runtime
};

// What the person (or an administrator) set in the environment to override the loader's choices, as the loader
// honours them; an empty text is none.
struct WebViewOverrides {
  std::string browser_folder;    // WEBVIEW2_BROWSER_EXECUTABLE_FOLDER: a fixed-version runtime's folder
  std::string user_data_folder;  // WEBVIEW2_USER_DATA_FOLDER: the runtime's profile
};

// The overrides the process's environment holds.
WebViewOverrides webview_overrides_from_environment();

// Where a person gets the runtime.
inline constexpr std::string_view webview_runtime_download = "https://go.microsoft.com/fwlink/p/?LinkId=2124703";
// The oldest runtime with every interface the pages' host calls (the memory-usage target is the newest). Only the
// last two numbers count: they name the interfaces' release, the first two the browser's. The environment's
// options name it as their target version.
inline constexpr std::string_view oldest_webview_runtime = "114.0.1823.32";

// The runtime to load, or the message for the person: what to install and where to get it. A relative override
// folder is taken from the program's folder, as the loader does.
core::Result<WebViewRuntime> find_webview_runtime(Files& files, Registry& registry, std::string_view program_folder,
                                                  const WebViewOverrides& overrides = {});

// The runtime's profile folder: the override when one is set (relative: from the program's folder), else `chosen`.
std::string webview_user_data_folder(std::string_view chosen, std::string_view program_folder,
                                     const WebViewOverrides& overrides);

}  // namespace orivane::platform
