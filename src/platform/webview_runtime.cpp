#include "platform/webview_runtime.hpp"

#include <array>
#include <charconv>
#include <optional>
#include <vector>

#include "core/env.hpp"
#include "core/winpath.hpp"

namespace orivane::platform {
namespace {

constexpr std::string_view stable_channel = "{F3017226-FE2A-4295-8BDF-00C3A9A7E4C5}";
// Where a runtime's folder (an install's version folder, or a fixed-version runtime) holds its library.
constexpr std::string_view library_in_folder = "EBWebView\\x64\\EmbeddedBrowserWebView.dll";

struct Registration {
  RegistryRoot root;
  std::string key;
};

// The updater keeps its keys in the registry's 32-bit view: on 64-bit Windows the machine's under WOW6432Node; the
// user's part of the registry is one for both views.
Registration per_user(std::string_view key) { return {RegistryRoot::current_user, "Software\\" + std::string(key)}; }
Registration machine_wide(std::string_view key) {
  return {RegistryRoot::local_machine, "SOFTWARE\\WOW6432Node\\" + std::string(key)};
}

// The loader's own source: the runtime's folder in `EBWebView`, per user first.
std::array<Registration, 2> client_states() {
  const std::string key = "Microsoft\\EdgeUpdate\\ClientState\\" + std::string(stable_channel);
  return {per_user(key), machine_wide(key)};
}

// The updater's older record, `pv` and `location`, machine-wide first (also the 64-bit view, as some
// installers wrote it).
std::array<Registration, 3> client_registrations() {
  const std::string key = "Microsoft\\EdgeUpdate\\Clients\\" + std::string(stable_channel);
  return {machine_wide(key), Registration{RegistryRoot::local_machine, "SOFTWARE\\" + key}, per_user(key)};
}

bool is_absolute(std::string_view path) {
  if (path.size() >= 2 && core::winpath::is_separator(path[0]) && core::winpath::is_separator(path[1])) return true;
  return core::winpath::drive_letter(path) && path.size() >= 3 && core::winpath::is_separator(path[2]);
}

std::string from_program_folder(std::string_view path, std::string_view program_folder) {
  return is_absolute(path) ? std::string(path) : core::winpath::join(program_folder, path);
}

// "a.b.c.d" as four numbers; anything else is no version.
std::optional<std::array<unsigned, 4>> parse_version(std::string_view text) {
  std::array<unsigned, 4> parts{};
  for (std::size_t i = 0; i < parts.size(); ++i) {
    const auto cut = text.find('.');
    const std::string_view part = text.substr(0, cut);
    const auto [end, error] = std::from_chars(part.data(), part.data() + part.size(), parts[i]);
    if (part.empty() || error != std::errc{} || end != part.data() + part.size()) return std::nullopt;
    if ((cut == std::string_view::npos) != (i + 1 == parts.size())) return std::nullopt;
    if (cut != std::string_view::npos) text.remove_prefix(cut + 1);
  }
  return parts;
}

bool new_enough(const std::array<unsigned, 4>& version) {
  const auto oldest = parse_version(oldest_webview_runtime);
  return std::pair(version[2], version[3]) >= std::pair((*oldest)[2], (*oldest)[3]);
}

constexpr std::array<unsigned, 4> uninstalled{};  // the version an uninstalled runtime leaves in its key

std::string install_advice() {
  return "请从 " + std::string(webview_runtime_download) +
         " 安装 Microsoft Edge WebView2 Runtime（Evergreen，常青版），再启动 Orivane。";
}

std::optional<std::string> read_text(Registry& registry, const Registration& at, std::string_view name) {
  const auto value = registry.read(at.root, at.key, name);
  if (!value || value->type == RegistryType::dword || value->text.empty()) return std::nullopt;
  return value->text;
}

// What the registrations found: the runtime, else a version registered that is too old.
struct Search {
  std::optional<WebViewRuntime> found;
  std::optional<std::string> too_old;

  // A registered runtime of `version_text` in `folder` (none: not registered); false when it cannot be used.
  bool consider(Files& files, const std::string& version_text, const std::optional<std::string>& folder) {
    const auto version = parse_version(version_text);
    if (!version || *version == uninstalled) return false;
    if (!new_enough(*version)) {
      too_old = version_text;
      return false;
    }
    if (!folder) return false;
    auto library = core::winpath::join(*folder, library_in_folder);
    if (!files.exists(library)) return false;
    found = WebViewRuntime{WebViewRuntimeKind::installed, std::move(library), version_text};
    return true;
  }
};

std::optional<WebViewRuntime> fixed_version(Files& files, std::string_view program_folder,
                                            const WebViewOverrides& overrides, std::optional<std::string>& refused) {
  if (overrides.browser_folder.empty()) return std::nullopt;
  const auto folder = from_program_folder(overrides.browser_folder, program_folder);
  auto library = core::winpath::join(folder, library_in_folder);
  if (files.exists(library)) return WebViewRuntime{WebViewRuntimeKind::fixed_version, std::move(library), {}};
  refused = folder;
  return std::nullopt;
}

}  // namespace

WebViewOverrides webview_overrides_from_environment() {
  return {core::system_env_var("WEBVIEW2_BROWSER_EXECUTABLE_FOLDER").value_or(""),
          core::system_env_var("WEBVIEW2_USER_DATA_FOLDER").value_or("")};
}

core::Result<WebViewRuntime> find_webview_runtime(Files& files, Registry& registry, std::string_view program_folder,
                                                  const WebViewOverrides& overrides) {
  if (const auto loader = core::winpath::join(program_folder, "WebView2Loader.dll"); files.exists(loader)) {
    return WebViewRuntime{WebViewRuntimeKind::loader, loader, {}};
  }
  // A fixed-version runtime asked for is the only one the loader uses, so it is never replaced by another.
  std::optional<std::string> missing_fixed;
  if (auto fixed = fixed_version(files, program_folder, overrides, missing_fixed)) return std::move(*fixed);
  if (missing_fixed) {
    return core::user_error("环境变量 WEBVIEW2_BROWSER_EXECUTABLE_FOLDER 把 " + *missing_fixed +
                            " 指定为 Microsoft Edge WebView2 Runtime 的文件夹，但其中没有它（" +
                            std::string(library_in_folder) + "）。请改正或去掉这个变量，再启动 Orivane。");
  }
  Search search;
  for (const auto& at : client_states()) {
    const auto folder = read_text(registry, at, "EBWebView");
    if (!folder) continue;
    const std::string version_text(core::winpath::file_name(core::winpath::trim_trailing_separators(*folder)));
    if (search.consider(files, version_text, *folder)) return std::move(*search.found);
  }
  for (const auto& at : client_registrations()) {
    const auto version_text = read_text(registry, at, "pv");
    if (!version_text) continue;
    auto folder = read_text(registry, at, "location");
    if (folder) folder = core::winpath::join(*folder, *version_text);
    if (search.consider(files, *version_text, folder)) return std::move(*search.found);
  }
  if (search.too_old) {
    return core::user_error("Orivane 用 Microsoft Edge WebView2 Runtime 显示它的窗口，但已安装的版本（" +
                            *search.too_old + "）早于 " + std::string(oldest_webview_runtime) +
                            "，即具备 Orivane 所用一切的最早版本。" + install_advice());
  }
  return core::user_error("Orivane 用 Microsoft Edge WebView2 Runtime 显示它的窗口，但它没有安装。" + install_advice());
}

std::string webview_user_data_folder(std::string_view chosen, std::string_view program_folder,
                                     const WebViewOverrides& overrides) {
  if (overrides.user_data_folder.empty()) return std::string(chosen);
  return from_program_folder(overrides.user_data_folder, program_folder);
}

}  // namespace orivane::platform
