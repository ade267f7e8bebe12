#pragma once
// Finding the WebView2 runtime that shows the pages on Windows, in the documented order: the loader library
// WebView2Loader.dll where it sits beside the program, otherwise the installed (Evergreen) runtime through its
// registration, whose own library is then loaded directly. Works over the platform's files and registry, so the
// rule is the same under every implementation.

#include <string>
#include <string_view>

#include "core/result.hpp"
#include "platform/files.hpp"
#include "platform/registry.hpp"

namespace orivane::platform {

enum class WebViewRuntimeKind { loader, installed };

struct WebViewRuntime {
  WebViewRuntimeKind kind = WebViewRuntimeKind::loader;
  std::string library;  // the library to load, a program path
  std::string version;  // the installed runtime's registered version; empty for the loader
};

// Where a person gets the runtime.
inline constexpr std::string_view webview_runtime_download = "https://go.microsoft.com/fwlink/p/?LinkId=2124703";
// The oldest runtime with every interface the pages' host calls (the memory-usage target is the newest). Only the
// last two numbers count: they name the interfaces' release, the first two the browser's.
inline constexpr std::string_view oldest_webview_runtime = "114.0.1823.32";

// The runtime to load, or the message for the person: what to install and where to get it.
core::Result<WebViewRuntime> find_webview_runtime(Files& files, Registry& registry, std::string_view program_folder);

}  // namespace orivane::platform
