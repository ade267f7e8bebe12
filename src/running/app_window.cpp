/*
 * Decides from a window's styles, owner, cloaking, process, title and class whether it belongs in
 * a list of applications. One overload judges facts already fetched, the other fetches them first.
 * The title clean-up is shared with the listing, so a window is judged by the same text that is
 * shown for it. The search for a store app's process is a separate step for the caller.
 */
#include "running/app_window.hpp"

#include <algorithm>
#include <array>

#include "core/text.hpp"

namespace orivane::running {
namespace {

namespace ex_style = platform::window_ex_style;

// The shell's own surfaces: the desktop, the taskbars and their overflow, and the hosts of its XAML pieces.
constexpr std::array<std::string_view, 8> shell_classes{"Progman",
                                                        "WorkerW",
                                                        "Shell_TrayWnd",
                                                        "Shell_SecondaryTrayWnd",
                                                        "NotifyIconOverflowWindow",
                                                        core_window_class,
                                                        "XamlExplorerHostIslandWindow",
                                                        "TopLevelWindowForOverflowXamlIsland"};

constexpr std::size_t title_units = 511;

}  // namespace

bool is_app_window(const platform::WindowInfo& window, const core::Result<bool>& cloaked,
                   std::optional<platform::WindowHandle> shell_window, std::uint32_t own_pid) {
  if (!window.visible || (shell_window && window.handle == *shell_window)) return false;
  // The app-window style overrides all three exclusions: an owned tool window that carries it goes
  // on to the remaining tests.
  if ((window.ex_style & ex_style::app_window) == 0) {
    if ((window.ex_style & (ex_style::tool_window | ex_style::no_activate)) != 0 || window.owner) return false;
  }
  if (cloaked && *cloaked) return false;
  if (window.process_id == own_pid) return false;
  // A title of nothing but white space counts as none.
  if (window_title(window.title).empty()) return false;
  return std::find(shell_classes.begin(), shell_classes.end(), window.class_name) == shell_classes.end();
}

bool is_app_window(platform::Windows& windows, platform::WindowHandle window,
                   std::optional<platform::WindowHandle> shell_window, std::uint32_t own_pid) {
  const auto info = windows.info(window);
  // When the window's facts cannot be read, as for one closed meanwhile, the answer is false and
  // the cloak is not asked for.
  return info && is_app_window(*info, windows.is_cloaked(window), shell_window, own_pid);
}

std::string window_title(std::string_view text) {
  // Every unit takes at least one byte, so a short valid text needs no cut.
  if (text.size() <= title_units && core::is_valid_utf8(text)) return std::string(core::trim(text));
  auto units = core::utf8_to_utf16(text);
  // The limit counts UTF-16 units, not bytes: 200 Chinese characters of three bytes each are 600
  // bytes and come this way, yet are 200 units and stay whole. A cut may split a surrogate pair,
  // whose left half the conversion back replaces. Trimming follows the cut, so spaces left at the
  // new end go too.
  if (units.size() > title_units) units.resize(title_units);
  const std::string whole = core::utf16_to_utf8(units);
  return std::string(core::trim(whole));
}

std::optional<std::uint32_t> core_window_process(platform::Windows& windows, platform::WindowHandle frame,
                                                 std::uint32_t frame_pid) {
  for (const auto child : windows.child_windows(frame)) {
    const auto info = windows.info(child);
    // A child whose facts cannot be read is skipped, and the search goes on with the next one.
    if (info && info->process_id != frame_pid && info->class_name == core_window_class) return info->process_id;
  }
  return std::nullopt;
}

}  // namespace orivane::running
