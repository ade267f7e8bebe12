/*
 * Adds a notification area to the simulated desktop: the windows inside the taskbar, the hidden
 * windows that own the icons, and the icons themselves. The small builders make JSON objects,
 * which add_demo_tray gathers into arrays and then writes to the world in a single update. Handles
 * tie the pieces together: a window names its parent, and an icon names both its toolbar and its
 * owner. The taskbar should already be in the window table, since the new parts are placed right
 * after it.
 */
#include "demo_tray.hpp"

#include <boost/json.hpp>

namespace orivane::demo {
namespace {

namespace json = boost::json;

constexpr std::int64_t explorer = 4120;
// Must equal the handle of the taskbar already in the state, because add_demo_tray looks for it to
// find where to insert.
constexpr std::int64_t taskbar = 0x10010;
// Used below as a parent only; no window with this handle is added here.
constexpr std::int64_t notify = 0x10011;
constexpr std::int64_t toolbar = 0x10013;
constexpr std::int64_t overflow_toolbar = 0x10041;
constexpr std::int64_t child_shown = 0x50000000;
// Also used as the mark colour on light shapes, where the mark then looks cut out of the shape
// down to the background.
constexpr const char* taskbar_colour = "#202020";

// The rectangle is left, top, right, bottom in screen coordinates. The visible flag also sets the
// style, so a hidden window gets style 0 and the two cannot disagree.
json::object window(std::int64_t handle, std::int64_t parent, std::int64_t pid, const char* class_name,
                    const char* title, json::array rect, bool visible = true) {
  return {{"handle", handle},
          {"parent", parent},
          {"owner", 0},
          {"class", class_name},
          {"title", title},
          {"pid", pid},
          {"rect", std::move(rect)},
          {"visible", visible},
          {"style", visible ? child_shown : 0},
          {"ex_style", 0}};
}

// Takes the window by value and returns it, so it can wrap a window() call inside the array
// literal. Without a mark the key is left out, not set to null.
json::object with_picture(json::object window, const char* shape, const char* colour, const char* mark = nullptr) {
  json::object picture{{"background", taskbar_colour}, {"shape", shape}, {"color", colour}};
  if (mark != nullptr) picture["mark"] = mark;
  window["picture"] = std::move(picture);
  return window;
}

// Here on is the handle of the toolbar that shows the icon, owner the window it belongs to, and
// handle the picture's own. The id is the same for all, so icons are told apart by owner, and each
// owner below has just one.
json::object icon(std::int64_t on, std::int64_t owner, std::int64_t handle, const char* tip, const char* shape,
                  const char* colour, const char* mark = nullptr) {
  json::object picture{{"handle", handle}, {"size", 32}, {"shape", shape}, {"color", colour}};
  if (mark != nullptr) picture["mark"] = mark;
  return {{"toolbar", on},
          {"owner", owner},
          {"id", 1},
          {"callback", 0x8001},
          {"version", 4},
          {"tip", tip},
          {"icon", std::move(picture)}};
}

}  // namespace

core::Result<void> add_demo_tray(platform::sim::World& world) {
  // Inside the taskbar's notification window (x 1700..1920): the icons' toolbar, then the system buttons.
  json::array parts{
      window(0x10012, notify, explorer, "SysPager", "", {1700, 1032, 1772, 1080}),
      window(toolbar, 0x10012, explorer, "ToolbarWindow32", "用户提示通知区域", {1700, 1032, 1772, 1080}),
      with_picture(window(0x10014, notify, explorer, "TIPBand", "触摸键盘", {1772, 1032, 1796, 1080}), "square",
                   "#e6e6e6", taskbar_colour),
      window(0x10015, notify, explorer, "TrayInputIndicatorWClass", "", {1796, 1032, 1852, 1080}),
      with_picture(window(0x10019, 0x10015, explorer, "IMEModeButton", "", {1796, 1032, 1820, 1080}), "ring",
                   "#f2f2f2"),
      with_picture(window(0x10016, 0x10015, explorer, "InputIndicatorButton", "", {1820, 1032, 1852, 1080}), "disc",
                   "#f2f2f2", taskbar_colour),
      window(0x10017, notify, explorer, "TrayClockWClass", "21:56\n2026/12/14", {1852, 1032, 1900, 1080}),
      with_picture(window(0x10018, notify, explorer, "TrayButton", "通知中心", {1900, 1032, 1920, 1080}), "ring",
                   "#dcdcdc"),
      window(0x10040, 0, explorer, "NotifyIconOverflowWindow", "", {1640, 900, 1760, 1032}, false),
      window(overflow_toolbar, 0x10040, explorer, "ToolbarWindow32", "溢出通知区域", {1640, 900, 1760, 1032}),
  };
  // The programs' hidden windows that own the icons.
  json::array owners{
      window(0x7800, 0, 5300, "MailTrayWindow", "", {0, 0, 0, 0}, false),
      window(0x7810, 0, 5800, "CloudSyncTray", "", {0, 0, 0, 0}, false),
      window(0x7820, 0, 5810, "ChatTrayWindow", "", {0, 0, 0, 0}, false),
      window(0x7830, 0, explorer, "VolumeTrayWindow", "", {0, 0, 0, 0}, false),
      window(0x7840, 0, 5820, "UpdaterTray", "", {0, 0, 0, 0}, false),
      window(0x7850, 0, 5830, "SecureLinkTray", "", {0, 0, 0, 0}, false),
  };
  // The second argument of each must match a handle in owners, and the first decides whether the
  // icon sits in the taskbar or in the overflow area.
  json::array icons{
      icon(toolbar, 0x7800, 0x30001, "Mail 邮件\n3 封未读", "square", "#3d6bff", "#ffffff"),
      icon(toolbar, 0x7810, 0x30002, "云盘同步\n已是最新", "ring", "#2f9bff"),
      icon(toolbar, 0x7820, 0x30003, "聊天", "disc", "#2dc100", "#ffffff"),
      icon(toolbar, 0x7830, 0x30004, "扬声器: 48%", "square", "#f0f0f0", taskbar_colour),
      icon(overflow_toolbar, 0x7840, 0x30005, "更新助手\n有 2 个可用更新", "disc", "#ff8a00"),
      icon(overflow_toolbar, 0x7850, 0x30006, "安全连接\n已断开", "square", "#8a8f98", "#ffffff"),
  };
  // The callback works on locals held by reference and moves icons out, so it can do its work only
  // once.
  return world.update([&](json::object& state) -> core::Result<void> {
    auto& table = platform::sim::json_array_slot(state, "windows");
    std::size_t at = 0;
    while (at < table.size() && platform::sim::json_int(table[at].as_object(), "handle") != taskbar) ++at;
    // The parts go directly behind the taskbar. With the taskbar at index 0 they start at 1; if it
    // is not found, at equals the table's size, and min keeps the position at the end instead of
    // one past it.
    table.insert(table.begin() + static_cast<std::ptrdiff_t>(std::min(at + 1, table.size())), parts.begin(),
                 parts.end());
    // The owners go last in the table, behind the windows already there.
    table.insert(table.end(), owners.begin(), owners.end());
    state["tray_icons"] = std::move(icons);
    // Entries are added beside those present. add_demo_windows assigns the whole processes object,
    // so it has to run before this function or these four paths are lost. It also supplies the
    // path for 5300, the process that owns the mail icon.
    auto& processes = platform::sim::json_object_slot(state, "processes");
    processes["5800"] = "C:\\Program Files\\CloudSync\\cloudsync.exe";
    processes["5810"] = "C:\\Program Files\\Chat\\chat.exe";
    processes["5820"] = "C:\\Program Files\\Updater\\updater.exe";
    processes["5830"] = "C:\\Program Files\\SecureLink\\securelink.exe";
    auto& registry = platform::sim::json_object_slot(state, "registry");
    // The build number is stored as text, not as a number. 19045 is a Windows 10 build, in keeping
    // with the taskbar layout above.
    platform::sim::json_object_slot(registry,
                                    "HKLM\\SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion")["CurrentBuildNumber"] =
        json::object{{"type", "REG_SZ"}, {"data", "19045"}};
    return core::ok();
  });
}

}  // namespace orivane::demo
