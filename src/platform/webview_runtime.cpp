#include "platform/webview_runtime.hpp"

#include <array>
#include <charconv>
#include <optional>
#include <vector>

#include "core/winpath.hpp"

namespace orivane::platform {
namespace {

constexpr std::string_view client_key = "Microsoft\\EdgeUpdate\\Clients\\{F3017226-FE2A-4295-8BDF-00C3A9A7E4C5}";

struct Registration {
  RegistryRoot root;
  std::string key;
};

// Machine-wide installs register in the 32-bit view, per-user ones under the user's key.
std::array<Registration, 3> registrations() {
  return {Registration{RegistryRoot::local_machine, "SOFTWARE\\WOW6432Node\\" + std::string(client_key)},
          Registration{RegistryRoot::local_machine, "SOFTWARE\\" + std::string(client_key)},
          Registration{RegistryRoot::current_user, "Software\\" + std::string(client_key)}};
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

std::string install_advice() {
  return "Install the Microsoft Edge WebView2 Runtime (Evergreen) from " + std::string(webview_runtime_download) +
         " and start Orivane again.";
}

std::optional<std::string> read_text(Registry& registry, const Registration& at, std::string_view name) {
  const auto value = registry.read(at.root, at.key, name);
  if (!value || value->type == RegistryType::dword || value->text.empty()) return std::nullopt;
  return value->text;
}

}  // namespace

core::Result<WebViewRuntime> find_webview_runtime(Files& files, Registry& registry, std::string_view program_folder) {
  if (const auto loader = core::winpath::join(program_folder, "WebView2Loader.dll"); files.exists(loader)) {
    return WebViewRuntime{WebViewRuntimeKind::loader, loader, {}};
  }
  std::optional<std::string> too_old;
  for (const auto& at : registrations()) {
    const auto version_text = read_text(registry, at, "pv");
    const auto version = version_text ? parse_version(*version_text) : std::nullopt;
    // An uninstalled runtime leaves its key with the version 0.0.0.0.
    if (!version || *version == std::array<unsigned, 4>{}) continue;
    if (!new_enough(*version)) {
      too_old = *version_text;
      continue;
    }
    const auto folder = read_text(registry, at, "location");
    if (!folder) continue;
    auto library =
        core::winpath::join(core::winpath::join(*folder, *version_text), "EBWebView\\x64\\EmbeddedBrowserWebView.dll");
    if (files.exists(library)) return WebViewRuntime{WebViewRuntimeKind::installed, std::move(library), *version_text};
  }
  if (too_old) {
    return core::user_error(
        "Orivane shows its windows with the Microsoft Edge WebView2 Runtime, but the installed one "
        "(version " +
        *too_old + ") is older than " + std::string(oldest_webview_runtime) +
        ", the oldest with everything Orivane uses. " + install_advice());
  }
  return core::user_error(
      "Orivane shows its windows with the Microsoft Edge WebView2 Runtime, which is not "
      "installed. " +
      install_advice());
}

}  // namespace orivane::platform
