#include "platform/sim/default_world.hpp"

#include "platform/sim/entries/world_entries.hpp"

namespace orivane::platform::sim {
namespace {

namespace json = boost::json;

constexpr const char* profile = "C:\\Users\\user";
constexpr std::int64_t explorer_pid = 4120;

json::object window(std::int64_t handle, std::int64_t parent, const char* class_name, const char* title,
                    json::array rect, std::int64_t style, std::int64_t ex_style) {
  return json::object{{"handle", handle},
                      {"parent", parent},
                      {"owner", 0},
                      {"class", class_name},
                      {"title", title},
                      {"pid", explorer_pid},
                      {"rect", std::move(rect)},
                      {"visible", true},
                      {"style", style},
                      {"ex_style", ex_style},
                      {"region", nullptr},
                      {"props", json::object{}},
                      {"hung", false}};
}

json::object registry_string(const char* text) { return {{"type", "REG_SZ"}, {"data", text}}; }

}  // namespace

json::object default_world_state() {
  const std::string user = profile;
  json::object known{
      {"Desktop", user + "\\Desktop"},
      {"PublicDesktop", "C:\\Users\\Public\\Desktop"},
      {"LocalAppData", user + "\\AppData\\Local"},
      {"Programs", user + "\\AppData\\Roaming\\Microsoft\\Windows\\Start Menu\\Programs"},
      {"CommonPrograms", "C:\\ProgramData\\Microsoft\\Windows\\Start Menu\\Programs"},
      {"Profile", user},
  };
  json::object registry{
      {"HKCU\\Control Panel\\Desktop", json::object{{"WallpaperStyle", registry_string("10")},
                                                    {"TileWallpaper", registry_string("0")},
                                                    {"Wallpaper", registry_string("")}}},
      {"HKCU\\Control Panel\\Colors", json::object{{"Background", registry_string("0 0 0")}}},
  };
  const std::int64_t popup_visible = 0x90000000;
  const std::int64_t child_visible = 0x50000000;
  json::array windows{
      window(0x10010, 0, "Shell_TrayWnd", "", {0, 1032, 1920, 1080}, popup_visible, 0x88),
      window(0x10011, 0x10010, "TrayNotifyWnd", "", {1700, 1032, 1920, 1080}, child_visible, 0),
      window(0x10020, 0, "Progman", "Program Manager", {0, 0, 1920, 1080}, popup_visible, 0),
      window(0x10021, 0x10020, "SHELLDLL_DefView", "", {0, 0, 1920, 1080}, child_visible, 0),
      window(0x10022, 0x10021, "SysListView32", "FolderView", {0, 0, 1920, 1080}, child_visible, 0),
      window(0x10030, 0, "WorkerW", "", {0, 0, 1920, 1080}, 0x80000000, 0x80),
  };
  return json::object{
      {"version", 1},
      {"drives", core::json::write_value(
                     std::vector<DriveEntry>{{"C", "drives/c", "fixed", "Windows"}, {"Z", "/", "other", ""}})},
      {"attributes", json::object{}},
      {"known_folders", std::move(known)},
      {"registry", std::move(registry)},
      {"wallpaper", ""},
      {"monitors", core::json::write_value(std::vector<MonitorEntry>{
                       {"\\\\.\\DISPLAY1", {0, 0, 1920, 1080}, Rect{0, 0, 1920, 1032}, 96, true}})},
      {"windows", std::move(windows)},
      {"foreground", 0},
      {"pointer", json::object{{"position", {0, 0}}, {"buttons", json::array{}}}},
      {"next_handle", 0x20000},
      {"versions", json::object{}},
      {"failures", json::object{}},
      {"recycle_bin", json::array{}},
      {"launches", json::array{}},
      {"reveals", json::array{}},
      {"properties_shown", json::array{}},
      {"sent_commands", json::array{}},
      {"shell_notifications", 0},
  };
}

std::vector<std::string> default_world_folders() {
  const std::string user = profile;
  return {user + "\\Desktop", "C:\\Users\\Public\\Desktop", user + "\\AppData\\Local",
          user + "\\AppData\\Roaming\\Microsoft\\Windows\\Start Menu\\Programs",
          "C:\\ProgramData\\Microsoft\\Windows\\Start Menu\\Programs"};
}

}  // namespace orivane::platform::sim
