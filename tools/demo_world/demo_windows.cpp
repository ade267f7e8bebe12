/*
 * Fills the simulated desktop with open program windows, the processes behind them and the
 * descriptions of some of those programs. The window() helper supplies the defaults of an ordinary
 * top-level window, and each entry states only how it differs. The process number links a window
 * to its program path, and the path in lower case links that to its version strings. All of it is
 * written in one update, into a window table that must already exist.
 */
#include "demo_windows.hpp"

#include <boost/json.hpp>
#include <string>

namespace orivane::demo {
namespace {

namespace json = boost::json;

constexpr std::int64_t shown = 0x10000000;
// Contains the bit of shown as well (0x10000000 + 0x20000000), so a minimised window still counts
// as visible by its style.
constexpr std::int64_t minimised = 0x30000000;

json::object window(std::int64_t handle, std::int64_t pid, const char* class_name, const char* title,
                    std::vector<int> rect, json::object extra = {}) {
  json::object out{{"handle", handle},
                   {"parent", 0},
                   {"owner", 0},
                   {"class", class_name},
                   {"title", title},
                   {"pid", pid},
                   {"rect", json::value_from(rect)},
                   {"visible", true},
                   {"style", shown},
                   {"ex_style", 0}};
  // Assignment by key both replaces and adds: {"ex_style", 0x80} overwrites the default 0, while
  // {"cloaked", true} brings a key the defaults lack.
  for (const auto& [key, value] : extra) out[key] = value;
  return out;
}

// The translation pair must equal the language and code_page of the table, as it is what leads a
// lookup to that table.
json::object described(const char* description) {
  return {{"translations", {{2052, 1200}}},
          {"tables", {{{"language", 2052}, {"code_page", 1200}, {"strings", {{"FileDescription", description}}}}}}};
}

}  // namespace

core::Result<void> add_demo_windows(platform::sim::World& world) {
  // In z-order, the front first; the browser is in front. Their rectangles are empty, so they cover nothing of the
  // demo desktop: its pages and their tests see the desktop as before.
  json::array windows{
      window(0x7100, 5100, "BrowserWindow", "Orivane 项目主页 - Browser", {0, 0, 0, 0}),
      window(0x7110, 5100, "BrowserWindow", "Release notes - Browser", {0, 0, 0, 0}),
      window(0x7200, 5200, "EditorMain", "Report.docx - Editor", {0, 0, 0, 0}),
      window(0x7210, 5200, "EditorPalette", "Styles", {0, 0, 0, 0}, {{"ex_style", 0x80}}),
      window(0x7220, 5200, "#32770", "Save as", {0, 0, 0, 0}, {{"owner", 0x7200}}),
      window(0x7300, 5300, "MailMain", "Inbox (3) - Mail", {0, 0, 0, 0}),
      window(0x7400, 5400, "ConsoleWindowClass", "Administrator: Command Prompt", {0, 0, 0, 0}),
      window(0x7500, 5500, "ApplicationFrameWindow", "Calculator", {0, 0, 0, 0}),
      window(0x7501, 5501, "Windows.UI.Core.CoreWindow", "Calculator", {0, 0, 0, 0}, {{"parent", 0x7500}}),
      window(0x7600, 5200, "EditorMain", "Notes.txt - Editor", {0, 0, 0, 0}, {{"style", minimised}}),
      window(0x7700, 5300, "MailMain", "Calendar - Mail", {0, 0, 0, 0}, {{"cloaked", true}}),
  };
  // Keyed by the pid as decimal text. Each pid used in the windows above has an entry here.
  json::object processes{{"5100", "C:\\Program Files\\Browser\\browser.exe"},
                         {"5200", "C:\\Program Files\\Editor\\editor.exe"},
                         {"5300", "C:\\Program Files\\Mail\\mail.exe"},
                         {"5400", nullptr},  // elevated: its path cannot be read
                         {"5500", "C:\\Windows\\System32\\ApplicationFrameHost.exe"},
                         {"5501", "C:\\Program Files\\WindowsApps\\Calculator\\CalculatorApp.exe"}};
  return world.update([&](json::object& state) -> core::Result<void> {
    // The array has to be there already: indexing a missing key would create a null, which
    // as_array does not accept.
    auto& table = state["windows"].as_array();
    // Below the top-most band (the taskbar), above the desktop.
    std::size_t at = 0;
    while (at < table.size() && (platform::sim::json_int(table[at].as_object(), "ex_style") & 0x8) != 0) ++at;
    // The loop stops at the first window without the 0x8 bit. With only the taskbar carrying it,
    // at is 1, the browser lands at index 1, and what stood there moves behind the eleven new
    // windows.
    table.insert(table.begin() + static_cast<std::ptrdiff_t>(at), windows.begin(), windows.end());
    // The same handle as the first window in the list; change both together.
    state["foreground"] = 0x7100;
    // Replaces the whole object, dropping earlier entries, so add_demo_tray must add its own
    // afterwards.
    state["processes"] = std::move(processes);
    auto& versions = platform::sim::json_object_slot(state, "versions");
    // The keys are the process paths above in lower case. Programs not listed here get no
    // description.
    versions["c:\\program files\\browser\\browser.exe"] = described("Browser 浏览器");
    versions["c:\\program files\\editor\\editor.exe"] = described("Editor 编辑器");
    versions["c:\\program files\\mail\\mail.exe"] = described("Mail 邮件");
    return core::ok();
  });
}

}  // namespace orivane::demo
