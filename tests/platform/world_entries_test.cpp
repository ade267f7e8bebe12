#include "platform/sim/entries/world_entries.hpp"

#include <gtest/gtest.h>

#include <boost/json.hpp>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/sim/world.hpp"
#include "support/sim_world.hpp"

namespace orivane::platform {
namespace {

using testing::SimWorld;

std::string file_text(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

TEST(WorldEntries, AMalformedEntryIsAnErrorNamingTheEntryAndKey) {
  struct Case {
    const char* state;
    const char* error;
  };
  const Case cases[] = {
      {R"({"monitors": {}})", "monitors: invalid type: map, expected a sequence"},
      {R"({"monitors": [{"device": "\\\\.\\DISPLAY1"}]})", "monitors[0]: missing field `rect`"},
      {R"({"monitors": [{"rect": [0, 0, 8, 8]}, {"rect": [0, 0, 8]}]})",
       "monitors[1].rect: invalid length 3, expected a tuple of size 4"},
      {R"({"monitors": [{"rect": [0, 0, 8, 8], "dpi": "96"}]})",
       R"(monitors[0].dpi: invalid type: string "96", expected u32)"},
      {R"({"drives": [{"letter": "C"}]})", "drives[0]: missing field `folder`"},
      {R"({"drives": [{"letter": "C", "folder": "c", "free": -1}]})",
       "drives[0].free: invalid value: integer `-1`, expected u64"},
      {R"({"gpu": {"name": "G", "memory": {"total": 8}}})", "gpu.memory: missing field `used`"},
      {R"({"gpu_engines": [40, "x"]})", R"(gpu_engines[1]: invalid type: string "x", expected f64)"},
      {R"({"registry": {"HKCU\\X": {"V": {"type": "REG_SZ", "data": true}}}})",
       R"(registry["HKCU\\X"].V.data: invalid type: boolean `true`, expected a string or u32)"},
      {R"({"registry": {"HKCU\\X": {"V": {"data": "1"}}}})", R"(registry["HKCU\\X"].V: missing field `type`)"},
      {R"({"registry": {"HKCU\\X": {"V": {"type": "REG_DWORD", "data": "1"}}}})",
       R"(registry value "V" of key "HKCU\X": a REG_DWORD value's data is a u32)"},
      {R"({"registry": {"HKCU\\X": {"V": {"type": "REG_BINARY", "data": "1"}}}})",
       R"(registry value "V" of key "HKCU\X": the type is REG_SZ, REG_EXPAND_SZ or REG_DWORD)"},
      {R"({"known_folders": {"Desktop": 1}})", "known_folders.Desktop: invalid type: integer `1`, expected a string"},
      {R"({"processes": {"4120": false}})", R"(processes["4120"]: invalid type: boolean `false`, expected a string)"},
      {R"({"failures": {"shell.open": {"code": "5"}}})",
       R"(failures["shell.open"].code: invalid type: string "5", expected i32)"},
      {R"({"apps_folder": [{"name": 3}]})", "apps_folder[0].name: invalid type: integer `3`, expected a string"},
      {R"({"elevation": {"required": 1}})", "elevation.required: invalid type: integer `1`, expected a boolean"},
      {R"({"appbar_state": -1})", "appbar_state: invalid value: integer `-1`, expected u32"},
      {R"({"wallpaper": null})", "wallpaper: invalid type: null, expected a string"},
      {R"({"pointer": {"position": [1.5, 2]}})",
       "pointer.position[0]: invalid type: floating point `1.5`, expected i32"},
      {R"({"threads": {"12": {"focus": -1}}})", R"(threads["12"].focus: invalid value: integer `-1`, expected u64)"},
      {R"({"versions": {"c:\\a.exe": {"translations": [[1033]]}}})",
       R"(versions["c:\\a.exe"].translations[0]: invalid length 1, expected a tuple of size 2)"},
      {R"({"hotkeys": {"registered": [{"vk": 65, "pid": 1, "owner": 1}]}})",
       "hotkeys.registered[0]: missing field `id`"},
      {R"({"hotkeys": {"taken": [{"vk": 65, "win": 1}]}})",
       "hotkeys.taken[0].win: invalid type: integer `1`, expected a boolean"},
      {R"({"hotkeys": {"presses": {}}})", "hotkeys.presses: invalid type: map, expected a sequence"},
      {R"({"input": {"held": [65, "B"]}})", R"(input.held[1]: invalid type: string "B", expected u32)"},
      {R"({"input": {"hooks": [{"kind": "keyboard"}]}})", "input.hooks[0]: missing field `pid`"},
      {R"({"input": {"sent": [{"pid": 1, "steps": [{"key": 65, "up": "no"}]}]}})",
       R"(input.sent[0].steps[0].up: invalid type: string "no", expected a boolean)"},
      {R"({"tray_icons": [{"owner": 30720}]})", "tray_icons[0]: missing field `id`"},
      {R"({"tray_icons": [{"owner": 30720, "id": 1, "icon": {"handle": 5, "color": "#12345g"}}]})",
       R"(tray_icons[0].icon.color: invalid value: string "#12345g", expected a colour "#rrggbb")"},
      {R"({"context_menus": {"types": {"*": [{"text": "Send to", "submenu": [{"icon": 5}]}]}}})",
       R"(context_menus.types["*"][0].submenu[0].icon: invalid type: integer `5`, )"
       R"(expected a colour "#rrggbb" or struct MenuIconEntry)"},
      {R"({"context_menus": {"paths": {"c:\\a.txt": [{"icon": {"size": [8, 8]}}]}}})",
       R"(context_menus.paths["c:\\a.txt"][0].icon: missing field `color`)"},
      {R"({"context_menus": {"behaviour": {".txt": {"delay_ms": "5"}}}})",
       R"(context_menus.behaviour[".txt"].delay_ms: invalid type: string "5", expected u32)"},
  };
  SimWorld sim;
  for (const Case& c : cases) {
    const auto root = sim.root() / "malformed";
    std::filesystem::remove_all(root);
    std::filesystem::create_directories(root);
    std::ofstream(root / "world.json") << c.state;
    auto opened = make_platform({.sim_root = root.string()});
    ASSERT_FALSE(opened) << c.state;
    EXPECT_EQ(opened.error().message, "simulated world " + root.string() + ": world.json: " + c.error);
    EXPECT_EQ(file_text(root / "world.json"), c.state) << "a world that does not read is left as it was";

    // A change that would leave such an entry writes nothing.
    const std::string before = file_text(sim.root() / "world.json");
    const auto malformed = boost::json::parse(c.state).as_object();
    const auto changed = sim.world().update([&](boost::json::object& state) -> core::Result<void> {
      for (const auto& [key, value] : malformed) state[key] = value;
      return core::ok();
    });
    ASSERT_FALSE(changed) << c.state;
    EXPECT_EQ(changed.error().message, std::string("world.json: ") + c.error);
    EXPECT_EQ(file_text(sim.root() / "world.json"), before);
  }
  EXPECT_EQ(sim.platform().monitors.list()->size(), 1u);
}

// The demo machine (its desktop, windows, tray and menus, plus what only its script and the tests add: drive
// figures, a graphics device, settings, a tray host's icon, scripted menu behaviours) read through the entries' tables
// and written back is the same text.
TEST(WorldEntries, TheDemoWorldRoundTripsThroughTheTables) {
  SimWorld sim;
  const std::string command = std::string(DEMO_WORLD_TOOL) + " '" + sim.root().string() + "' >/dev/null";
  ASSERT_EQ(std::system(command.c_str()), 0);
  sim.edit([](boost::json::object& state) {
    state["drives"].as_array().push_back(boost::json::parse(
        R"({"letter": "E", "folder": "drives/e", "kind": "removable", "label": "U 盘", "medium": false,
            "total": 61865984000, "free": 40265318400})"));
    state["gpu"] = boost::json::parse(R"({"name": "Sim GPU", "temperature": 61.5, "clock": null, "load": 37.25,
                                          "memory": {"total": 8589934592, "used": 2147483648}, "failures": []})");
    state["processes"].as_object()["77"] = nullptr;  // a process whose image cannot be read
    state["apps_folder"] = boost::json::parse(R"([{"name": "Paint", "parsing": "Paint!App"}, {"name": null,
                                                  "parsing": "No.Name"}])");
    state["failures"] = boost::json::parse(R"({"shell.apps_folder": {"code": 5, "message": "denied", "after": 1}})");
    state["elevation"] = boost::json::parse(R"({"required": false, "declined": true})");
    state["system_folder"] = "C:\\Windows\\System32";
    state["notification_state"] = 3;
    state["appbar_state"] = 3;
    state["pointer"] = boost::json::parse(R"({"position": [640, -20], "buttons": ["right", "x2"]})");
    state["threads"] = boost::json::parse(R"({"4120": {"menu_mode": true, "focus": 48}})");
    state["hotkeys"] = boost::json::parse(R"({"taken": [{"ctrl": true, "alt": false, "shift": false, "win": true,
        "vk": 68}], "registered": [{"ctrl": true, "alt": true, "shift": false, "win": false, "vk": 49, "pid": 812,
        "owner": 1, "id": 3}], "presses": [{"pid": 812, "owner": 1, "id": 3}]})");
    state["input"] = boost::json::parse(R"({"held": [162, 65], "hooks": [{"pid": 812, "kind": "keyboard"}, {"pid": 812,
        "kind": "mouse"}], "sent": [{"pid": 812, "extra": 18446744073709551615, "steps": [{"key": 65, "up": false},
        {"key": 65, "up": true}]}]})");
    state["tray_icons"].as_array().push_back(boost::json::parse(
        R"({"owner": 36865, "id": 2, "callback": 32769, "version": 0, "tip": "Sync", "icon": {"handle": 20481,
            "size": 24, "shape": "disc", "color": "#3d6bff", "alpha": 128}, "button_hidden": true, "hang": true,
            "command": 1205, "hidden": true, "guid": "0123456789abcdef0123456789abcdef"})"));
    auto& menus = state["context_menus"].as_object();
    menus["paths"] = boost::json::parse(R"({"c:\\users\\user\\desktop\\note.txt": [{"text": "&Copy",
        "verb": "copy", "icon": {"color": "#00ff00", "size": [65, 16]}, "checked": true, "fail": "denied"}]})");
    menus["behaviour"] = boost::json::parse(R"({".txt": {"delay_ms": 2500, "once": true}, "*": {"exit": 3}})");
    menus["choice"] = "open";
    menus["shift"] = true;
    state["versions"].as_object()["c:\\apps\\notes.exe"] = boost::json::parse(
        R"({"translations": [[2052, 1200]], "tables": [{"language": 2052, "code_page": 1200,
            "strings": {"CompanyName": "Maker", "ProductName": "笔记"}}]})");
  });
  const boost::json::object original = sim.state();
  const auto entries = sim::read_world_entries(original);
  ASSERT_TRUE(entries) << entries.error().message;
  EXPECT_EQ(entries->drives.size(), 3u);
  ASSERT_FALSE(entries->registry.empty());

  const auto put_back = [&](std::string_view key, const auto& value) {
    ASSERT_TRUE(original.contains(key)) << key;
    EXPECT_EQ(boost::json::serialize(core::json::write_value(value)), boost::json::serialize(original.at(key))) << key;
  };
  put_back("drives", entries->drives);
  put_back("monitors", entries->monitors);
  put_back("gpu", entries->gpu);
  put_back("registry", entries->registry);
  put_back("known_folders", entries->known_folders);
  put_back("processes", entries->processes);
  put_back("failures", entries->failures);
  put_back("apps_folder", entries->apps_folder);
  put_back("wallpaper", entries->wallpaper);
  put_back("system_folder", entries->system_folder);
  put_back("elevation", entries->elevation);
  put_back("notification_state", entries->notification_state);
  put_back("appbar_state", entries->appbar_state);
  put_back("versions", entries->versions);
  put_back("pointer", entries->pointer);
  put_back("threads", entries->threads);
  put_back("hotkeys", entries->hotkeys);
  put_back("input", entries->input);
  put_back("tray_icons", entries->tray_icons);
  put_back("context_menus", entries->context_menus);
}

}  // namespace
}  // namespace orivane::platform
