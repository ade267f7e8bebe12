/*
 * Checks the typed tables through which the simulated world's world.json is read and written. The
 * first two tests go through the platform and its services: entries of the wrong shape must give
 * an error naming the exact place, and the file must stay byte for byte as it was. The last two
 * call the readers directly. One compares a partial reread with a whole read, and the other turns
 * a filled world into entries and back into the same text. JSON text is the common yardstick, so
 * key order counts as well as values.
 */
#include "platform/sim/entries/world_entries.hpp"

#include <gtest/gtest.h>

#include <boost/json.hpp>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>

#include "platform/files.hpp"
#include "platform/sim/default_world.hpp"
#include "platform/sim/world.hpp"
#include "support/sim_world.hpp"

namespace orivane::platform {
namespace {

using testing::SimWorld;

// Reads the raw bytes, with no newline translation, because the tests compare whole files exactly.
// The empty braces are the end-of-stream iterator. A file that can't be opened gives an empty
// string.
std::string file_text(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

TEST(WorldEntries, AMalformedEntryIsAnErrorNamingTheEntryAndKey) {
  // The same malformed state is tried twice: as a complete world.json opened from disk, and as a
  // change laid over a good world.
  struct Case {
    const char* state;
    // Only the part after "world.json: ", because what comes before it differs between opening a
    // world and changing one.
    const char* error;
  };
  // The expected texts fix how a place is written: a dot before a plain key, a zero-based index
  // for a list element, and a quoted key in brackets where it isn't a plain name, as in
  // processes["4120"] beside known_folders.Desktop. A wrong JSON type reads "invalid type", while
  // a right type with an unacceptable value, such as -1 for a u32, reads "invalid value". Two
  // registry cases have fields that are fine one by one but a type and data that don't go
  // together; their message names the value and key instead of a path.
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
      {R"({"version": "1"})", R"(version: invalid type: string "1", expected u32)"},
      {R"({"attributes": {"c:\\a": ["hidden", "archive"]}})",
       R"(attributes["c:\\a"][1]: invalid value: string "archive", expected hidden, system or readonly)"},
      {R"({"attributes": {"c:\\a": "hidden"}})",
       R"(attributes["c:\\a"]: invalid type: string "hidden", expected a sequence)"},
      {R"({"recycle_bin": [{"original": "C:\\a"}]})", "recycle_bin[0]: missing field `stored`"},
      {R"({"launches": [{"file": "a.txt", "started": "yes"}]})",
       R"(launches[0].started: invalid type: string "yes", expected a boolean)"},
      {R"({"menu_invocations": [{"path": "C:\\a", "verb": "open", "point": [1]}]})",
       "menu_invocations[0].point: invalid length 1, expected a tuple of size 2"},
      {R"({"reveals": [{}]})", "reveals[0]: missing field `path`"},
      {R"({"properties_shown": {}})", "properties_shown: invalid type: map, expected a sequence"},
      {R"({"shell_notifications": -1})", "shell_notifications: invalid value: integer `-1`, expected u64"},
      {R"({"windows": [{"title": "Notes"}]})", "windows[0]: missing field `handle`"},
      {R"({"windows": [{"handle": 16, "rect": [0, 0, 8]}]})",
       "windows[0].rect: invalid length 3, expected a tuple of size 4"},
      {R"({"windows": [{"handle": 16, "cloaked": "yes"}]})",
       R"(windows[0].cloaked: invalid type: string "yes", expected a boolean or "fail")"},
      {R"({"windows": [{"handle": 16, "region": [{"kind": "star"}]}]})",
       R"(windows[0].region[0].kind: invalid value: string "star", expected one of "rectangle", "ellipse", "rounded")"},
      {R"({"windows": [{"handle": 16, "props": {"a": 1.5}}]})",
       "windows[0].props.a: invalid type: floating point `1.5`, expected i64"},
      {R"({"foreground": "16"})", R"(foreground: invalid type: string "16", expected u64)"},
      {R"({"foreground_policy": "sometimes"})",
       R"(foreground_policy: invalid value: string "sometimes", expected one of "allow", "refuse", "attached")"},
      {R"({"show_takes_foreground": 1})", "show_takes_foreground: invalid type: integer `1`, expected a boolean"},
      {R"({"input_attachments": [{"from": 1}]})", "input_attachments[0]: missing field `to`"},
      {R"({"sent_commands": [{"handle": 16, "command": -1}]})",
       "sent_commands[0].command: invalid value: integer `-1`, expected u32"},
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
      {R"({"posted_messages": [{"handle": 16, "message": "WM_USER"}]})",
       R"(posted_messages[0].message: invalid type: string "WM_USER", expected u32)"},
      {R"({"broadcasts": {"TaskbarCreated": -1}})",
       "broadcasts.TaskbarCreated: invalid value: integer `-1`, expected u64"},
  };
  // One good world serves all the cases. That works because every change tried on it must be
  // refused, so each case starts from the same file.
  SimWorld sim;
  for (const Case& c : cases) {
    // The malformed world gets a folder of its own below the sim's root, leaving the good
    // world.json beside it alone.
    const auto root = sim.root() / "malformed";
    // Emptied for each case, so that nothing an earlier one left behind can affect the opening.
    std::filesystem::remove_all(root);
    std::filesystem::create_directories(root);
    // The stream is a temporary that closes at the end of this statement, so the text is on disk
    // before make_platform reads it.
    std::ofstream(root / "world.json") << c.state;
    auto opened = make_platform({.sim_root = root.string()});
    ASSERT_FALSE(opened) << c.state;
    // The whole message is compared, including the root folder, so a user can tell which world
    // failed as well as which entry.
    EXPECT_EQ(opened.error().message, "simulated world " + root.string() + ": world.json: " + c.error);
    EXPECT_EQ(file_text(root / "world.json"), c.state) << "a world that does not read is left as it was";

    // A change that would leave such an entry writes nothing.
    const std::string before = file_text(sim.root() / "world.json");
    // The states are valid JSON and parse here without trouble; it is only their shape that the
    // tables reject.
    const auto malformed = boost::json::parse(c.state).as_object();
    const auto changed = sim.world().update([&](boost::json::object& state) -> core::Result<void> {
      // Top-level keys are replaced whole. The rest of the world stays well formed, so the error
      // has to come from the key under test.
      for (const auto& [key, value] : malformed) state[key] = value;
      // The callback itself reports success, so the failure expected below can only come from
      // checking the state it leaves behind.
      return core::ok();
    });
    ASSERT_FALSE(changed) << c.state;
    // The same place and wording as when opening, but without the root folder in front.
    EXPECT_EQ(changed.error().message, std::string("world.json: ") + c.error);
    EXPECT_EQ(file_text(sim.root() / "world.json"), before);
  }
  // After all the refused changes the platform still answers from the good world with its single
  // monitor, though several cases tried to replace that list.
  EXPECT_EQ(sim.platform().monitors.list()->size(), 1u);
}

// A record list or attribute store that does not read is an error for whatever would add to it, never replaced by
// a fresh one holding only the new entry; the recycled file stays where it was.
TEST(WorldEntries, AnAdditionToAnEntryThatDoesNotReadFailsAndChangesNothing) {
  // Each case pairs a broken entry with the service call that would normally add to it.
  struct Case {
    const char* key;
    const char* value;
    // A common signature for calls on different services, so one loop can run them all; the ones
    // that need no file ignore the second argument.
    std::function<core::Result<void>(Platform&, const std::string&)> add;
  };
  const Case cases[] = {
      {"recycle_bin", "{}", [](Platform& p, const std::string& file) { return p.files.recycle(file); }},
      {"launches", R"([{"file": 1}])",
       [](Platform& p, const std::string& file) {
         return p.shell.open({file, "", ""});
       }},
      {"reveals", R"("C:\\a.txt")", [](Platform& p, const std::string& file) { return p.shell.reveal(file); }},
      {"properties_shown", "[{}]", [](Platform& p, const std::string& file) { return p.shell.show_properties(file); }},
      {"attributes", R"({"c:\\a.txt": [1]})",
       [](Platform& p, const std::string& file) { return p.files.set_attributes(file, file_attribute::hidden); }},
      {"shell_notifications", R"("2")",
       [](Platform& p, const std::string&) {
         // This notification has no result to pass on, so the lambda returns success whatever
         // happened. That is why the loop leaves this key out of the error check and relies on the
         // file comparison alone.
         p.shell.notify_association_changed();
         return core::ok();
       }},
      {"broadcasts", R"([["TaskbarCreated", 1]])",
       [](Platform& p, const std::string&) { return p.notify_area.broadcast_registered_message("TaskbarCreated"); }},
  };
  for (const Case& c : cases) {
    // A fresh world per case, because the previous one was left with a broken world.json.
    SimWorld sim;
    const std::string file = std::string(SimWorld::desktop) + "\\notes.txt";
    sim.put(file, "keep me");
    auto state = sim.state();
    // Only this one entry is spoiled, and the others keep their good values, so a failure points
    // at the key under test.
    state[c.key] = boost::json::parse(c.value);
    const std::string malformed = boost::json::serialize(state);
    // Written straight to the file, since a change made through the world would be refused for
    // leaving a malformed entry.
    std::ofstream(sim.root() / "world.json") << malformed;

    const auto added = c.add(sim.platform(), file);
    if (std::string_view(c.key) != "shell_notifications") {
      ASSERT_FALSE(added) << c.key;
      // Only the start is compared: the entry's name must come first, while the rest depends on
      // how each one is broken.
      EXPECT_TRUE(added.error().message.starts_with(std::string("world.json: ") + c.key)) << added.error().message;
    }
    // This would catch an addition that swapped the broken entry for a new list, and also one that
    // merely wrote the file out again in another layout.
    EXPECT_EQ(file_text(sim.root() / "world.json"), malformed) << c.key;
    // For the recycle case this shows that the file wasn't moved before the record failed;
    // otherwise it would be gone from the desktop with no entry to restore it from.
    EXPECT_EQ(file_text(sim.host(file)), "keep me") << c.key;
  }
}

// A change's entries are read again only where its keys changed: a key the change removed takes its default again,
// a changed attribute store rebuilds its index, and a changed entry that does not read fails as a whole read does.
TEST(WorldEntries, ReadingOnlyTheChangedKeysAgainGivesWhatAWholeReadGives) {
  // Turns a table value back into JSON text, so that lists of structs can be compared as strings.
  const auto as_text = [](const auto& value) { return boost::json::serialize(core::json::write_value(value)); };
  struct Case {
    const char* before;
    const char* after;
    // Picks out what the case is about as a string. It is null for the case whose new state
    // doesn't read, where the loop moves on before calling it.
    std::function<std::string(const sim::WorldEntries&)> seen;
  };
  // The cases cover a key that disappears, a key that changes beside one that doesn't, an
  // attribute store whose only path is replaced, and a new key that fails to read. In the second,
  // the wallpaper is part of the result, so losing an unchanged entry would show.
  const Case cases[] = {
      {R"({"notification_state": 2})", "{}",
       [](const sim::WorldEntries& e) { return std::to_string(e.notification_state); }},
      {R"({"monitors": [{"rect": [0, 0, 8, 8]}], "wallpaper": "C:\\w.png"})",
       R"({"monitors": [{"rect": [0, 0, 8, 8]}, {"rect": [8, 0, 16, 8], "dpi": 120}], "wallpaper": "C:\\w.png"})",
       [&](const sim::WorldEntries& e) { return as_text(e.monitors) + e.wallpaper; }},
      {R"({"attributes": {"c:\\a.txt": ["hidden"]}})", R"({"attributes": {"c:\\b.txt": ["system"]}})",
       [](const sim::WorldEntries& e) {
         // Both paths are looked up: the old one must have left the index and the new one must
         // have entered it. Checking only the new path would miss a stale leftover.
         return std::to_string(e.attribute_index.of("c:\\a.txt")) + "/" +
                std::to_string(e.attribute_index.of("c:\\b.txt"));
       }},
      {R"({"version": 1})", R"({"version": 1, "registry": {"HKCU\\X": {"V": {"type": "REG_DWORD", "data": "1"}}}})",
       nullptr},
  };
  for (const Case& c : cases) {
    const auto before = boost::json::parse(c.before).as_object();
    const auto after = boost::json::parse(c.after).as_object();
    // The whole read of the new state is the reference that the partial one has to match.
    const auto whole = sim::read_world_entries(after);
    // The reread starts from the entries of the old state and gets both JSON objects, which is
    // what lets it tell the changed keys from the rest.
    const auto reread = sim::reread_world_entries(*sim::read_world_entries(before), before, after);
    ASSERT_EQ(static_cast<bool>(reread), static_cast<bool>(whole)) << c.after;
    if (!whole) {
      // The partial read must fail with the same words as the whole one, so a caller can't tell
      // which of the two ran.
      EXPECT_EQ(reread.error().message, whole.error().message);
      continue;
    }
    EXPECT_EQ(c.seen(*reread), c.seen(*whole)) << c.after;
    // Guards the case itself: if the old and new states looked alike through seen, a reread that
    // simply returned the old entries would pass the check above.
    EXPECT_NE(c.seen(*reread), c.seen(*sim::read_world_entries(before))) << c.after;
  }
}

// The demo machine (its desktop, windows, tray and menus, plus what only its script and the tests add: drive
// figures, a graphics device, settings, a tray host's icon, scripted menu behaviours) read through the entries' tables
// and written back is the same text.
TEST(WorldEntries, TheDemoWorldRoundTripsThroughTheTables) {
  SimWorld sim;
  // The tool runs as a separate process on the sim's root folder. The path is put in single quotes
  // so that spaces in it survive the shell, and the tool's normal output is dropped.
  const std::string command = std::string(DEMO_WORLD_TOOL) + " '" + sim.root().string() + "' >/dev/null";
  // Everything below builds on the world the tool wrote, so a failed run ends the test here.
  ASSERT_EQ(std::system(command.c_str()), 0);
  sim.edit([](boost::json::object& state) {
    // Appended to the list already there, so the new drive is read alongside the existing ones.
    // Its label isn't ASCII, which puts UTF-8 text through the round trip too.
    state["drives"].as_array().push_back(boost::json::parse(
        R"({"letter": "E", "folder": "drives/e", "kind": "removable", "label": "U 盘", "medium": false,
            "total": 61865984000, "free": 40265318400})"));
    // A null clock beside fractional and whole numbers: the null has to come back as null and not
    // as a missing key or a zero, and 61.5 has to keep its fraction.
    state["gpu"] = boost::json::parse(R"({"name": "Sim GPU", "temperature": 61.5, "clock": null, "load": 37.25,
                                          "memory": {"total": 8589934592, "used": 2147483648}, "failures": []})");
    state["processes"].as_object()["77"] = nullptr;  // a process whose image cannot be read
    // The second item's name is null, which must stay distinct from a missing or empty name.
    state["apps_folder"] = boost::json::parse(R"([{"name": "Paint", "parsing": "Paint!App"}, {"name": null,
                                                  "parsing": "No.Name"}])");
    state["failures"] =
        boost::json::parse(R"({"shell.apps_folder": {"code": 5, "message": "denied", "after": 1, "hang": false}})");
    state["elevation"] = boost::json::parse(R"({"required": false, "declined": true})");
    state["system_folder"] = "C:\\Windows\\System32";
    state["notification_state"] = 3;
    state["appbar_state"] = 3;
    state["pointer"] = boost::json::parse(R"({"position": [640, -20], "buttons": ["right", "x2"]})");
    state["threads"] = boost::json::parse(R"({"4120": {"menu_mode": true, "focus": 48}})");
    state["hotkeys"] = boost::json::parse(R"({"taken": [{"ctrl": true, "alt": false, "shift": false, "win": true,
        "vk": 68}], "registered": [{"ctrl": true, "alt": true, "shift": false, "win": false, "vk": 49, "pid": 812,
        "owner": 1, "id": 3}], "presses": [{"pid": 812, "owner": 1, "id": 3}]})");
    // The extra value is the largest unsigned 64-bit number, so reading it through a signed or
    // floating-point type would change the text.
    state["input"] = boost::json::parse(R"({"held": [162, 65], "hooks": [{"pid": 812, "kind": "keyboard", "thread":
        "desktop-alt-hook"}, {"pid": 812, "kind": "mouse", "thread": ""}], "sent": [{"pid": 812, "extra": 18446744073709551615, "steps": [{"key": 65, "up": false},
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
    // The comparison is on text, so the names in each list, like the keys of an object, must stand
    // in the order in which the table writes them.
    state["attributes"] = boost::json::parse(R"({"c:\\users\\user\\desktop\\desktop.ini": ["system", "hidden"],
        "c:\\users\\user\\desktop\\plan.txt": ["readonly"]})");
    state["recycle_bin"] = boost::json::parse(R"([{"original": "C:\\Users\\user\\Desktop\\旧.txt",
        "stored": "recycle/1-1-2/旧.txt"}])");
    // Only the second launch has the elevated key. An optional key left out of the input must be
    // left out of the output as well, or the text would differ.
    state["launches"] = boost::json::parse(R"([{"file": "C:\\a.exe", "parameters": "-x", "folder": "C:\\", "started":
        true}, {"file": "C:\\Windows\\System32\\Taskmgr.exe", "parameters": "", "folder": "", "started": false,
        "elevated": true}])");
    state["menu_invocations"] = boost::json::parse(R"([{"path": "C:\\a.txt", "verb": "open", "point": [-5, 40],
        "shift": true}])");
    state["reveals"] = boost::json::parse(R"([{"path": "C:\\a.txt"}])");
    state["properties_shown"] = boost::json::parse(R"([{"path": "::{645FF040-5081-101B-9F08-00AA002F954E}"}])");
    state["shell_notifications"] = 2;
  });
  // A window in the program's own form with every optional key set, beside the demo's hand-written ones.
  const auto full_window = boost::json::parse(
      R"({"handle": 40960, "parent": 0, "owner": 29184, "class": "Popup", "title": "弹出", "pid": 812,
          "rect": [-10, 0, 300, 200], "visible": true, "style": 2415919104, "ex_style": 8,
          "region": [{"kind": "rounded", "rect": [0, 0, 300, 200], "corner_width": 8, "corner_height": 8},
                     {"kind": "ellipse", "rect": [4, 4, 20, 20], "corner_width": 0, "corner_height": 0, "op": "subtract"}],
          "props": {"orivane.label": 7, "other": -1}, "hung": true, "made_here": true, "pinned": true,
          "thread": 9001, "cloaked": "fail", "last_active_popup": 29696, "client": [280, 180]})");
  sim.edit([&](boost::json::object& state) {
    // Added last on purpose: the check further down finds this window again as
    // entries->windows.back().
    state["windows"].as_array().push_back(full_window);
    state["foreground"] = 29696;
    state["next_handle"] = 0x20040;
    state["foreground_policy"] = "attached";
    state["show_takes_foreground"] = true;
    state["input_attachments"] = boost::json::parse(R"([{"from": 9001, "to": 4120}])");
    state["sent_commands"] = boost::json::parse(R"([{"handle": 65569, "command": 29698}])");
    // wparam holds the largest unsigned 64-bit value and lparam a negative one, so the two need
    // different number types to survive.
    state["posted_commands"] = boost::json::parse(R"([{"handle": 65569, "command": 41504}])");
    state["posted_messages"] = boost::json::parse(R"([{"handle": 30720, "message": 32769, "wparam":
        18446744073709551615, "lparam": -516}])");
    state["copy_data"] = boost::json::parse(R"([{"handle": 65552, "kind": 1, "size": 956}])");
    state["broadcasts"] = boost::json::parse(R"({"TaskbarCreated": 2, "其他": 1})");
    state["remote_overruns"] = 3;
  });
  // Taken after both edits, this is the text that everything read from it is held against.
  const boost::json::object original = sim.state();
  const auto entries = sim::read_world_entries(original);
  ASSERT_TRUE(entries) << entries.error().message;
  // The E drive added above is the third. Fewer would mean that an entry was lost in reading.
  EXPECT_EQ(entries->drives.size(), 3u);
  // An empty registry would come back unchanged without testing anything, so there has to be
  // something in it.
  ASSERT_FALSE(entries->registry.empty());

  // Writes one entry back through its table and compares the text with that key in the original.
  // An ASSERT inside a lambda leaves only the lambda, so a missing key fails here and the calls
  // after it still run.
  const auto put_back = [&](std::string_view key, const auto& value) {
    ASSERT_TRUE(original.contains(key)) << key;
    EXPECT_EQ(boost::json::serialize(core::json::write_value(value)), boost::json::serialize(original.at(key))) << key;
  };
  // One call per top-level key, so a difference is reported under the key it belongs to instead of
  // somewhere in one long text.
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
  put_back("version", entries->version);
  put_back("attributes", entries->attributes);
  put_back("recycle_bin", entries->recycle_bin);
  put_back("launches", entries->launches);
  put_back("menu_invocations", entries->menu_invocations);
  put_back("reveals", entries->reveals);
  put_back("properties_shown", entries->properties_shown);
  put_back("shell_notifications", entries->shell_notifications);
  put_back("foreground", entries->foreground);
  put_back("next_handle", entries->next_handle);
  put_back("foreground_policy", entries->foreground_policy);
  put_back("show_takes_foreground", entries->show_takes_foreground);
  put_back("input_attachments", entries->input_attachments);
  put_back("sent_commands", entries->sent_commands);

  // Hand-written windows leave out keys at their defaults and may carry keys other services own (a button's
  // picture), so the table as a whole reads back the same; the program's own form keeps its text.
  const auto windows_again =
      core::json::read_value<std::vector<sim::WindowEntry>>(core::json::write_value(entries->windows));
  ASSERT_TRUE(windows_again) << windows_again.error().message;
  // Compares the typed values and not the text: after one trip through the writer, a key that was
  // left out and one spelled out with its default count as the same.
  EXPECT_TRUE(core::json::equal(*windows_again, entries->windows));
  // This window has its optional keys written out in the table's own order, so here the text
  // itself has to match.
  EXPECT_EQ(boost::json::serialize(core::json::write_value(entries->windows.back())),
            boost::json::serialize(full_window));
  // The built-in world's windows are written in the table's own form throughout, so the whole list
  // is compared as text, which the demo's list doesn't allow.
  const auto machine = sim::default_world_state();
  const auto machine_entries = sim::read_world_entries(machine);
  ASSERT_TRUE(machine_entries) << machine_entries.error().message;
  EXPECT_EQ(boost::json::serialize(core::json::write_value(machine_entries->windows)),
            boost::json::serialize(machine.at("windows")));
  put_back("tray_icons", entries->tray_icons);
  put_back("context_menus", entries->context_menus);
  put_back("posted_messages", entries->posted_messages);
  put_back("copy_data", entries->copy_data);
  put_back("broadcasts", entries->broadcasts);
  put_back("remote_overruns", entries->remote_overruns);
  put_back("posted_commands", entries->posted_commands);
}

}  // namespace
}  // namespace orivane::platform
