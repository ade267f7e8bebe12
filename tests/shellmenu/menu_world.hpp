/*
 * Supplies the note, the icon folder and the scripted menus. The constructor writes a full default
 * menu into the world's JSON state; tests replace it whole or key by key before asking for a menu,
 * and read back which commands ran.
 */
#pragma once
// A simulated world with Explorer menus scripted for the shell-menu tests: a text file on the desktop whose
// menu has access marks, hints, a picture, a lazily filled submenu and stray separators.

#include <boost/json/parse.hpp>
#include <string>

#include "support/sim_world.hpp"

namespace orivane::shellmenu::testing {

inline constexpr const char* note_path = "C:\\Users\\user\\Desktop\\note.txt";
inline constexpr const char* icon_folder = "C:\\data\\menu-icons";

class MenuWorld : public orivane::testing::SimWorld {
 public:
  explicit MenuWorld(platform::PlatformOptions options = {}) : SimWorld(std::move(options)) {
    put(note_path, "hello");
    // The json delimiter is needed because labels such as "(&X)" contain a bracket and quote that
    // would end a plain raw string.
    script(R"json({"types": {".txt": [
        {"separator": true},
        {"text": "打开(&O)\tCtrl+O", "verb": "open", "icon": "#3366ff"},
        {"separator": true}, {"separator": true},
        {"text": "发送到(&N)…", "lazy": true, "submenu": [
            {"text": "桌面", "verb": "desktop", "icon": "#3366ff"},
            {"text": "更深", "submenu": [{"text": "第三层", "verb": "third", "submenu": [{"text": "第四层"}]},
                                         {"text": "留下", "verb": "kept"}]}]},
        {"text": "空的", "lazy": true, "submenu": []},
        {"text": "(&X)", "verb": "nothing"},
        {"text": "重命名(&M)", "verb": "Rename"},
        {"text": "复制(&C)", "verb": "copy", "checked": true, "icon": {"color": "#00ff00", "size": [65, 16]}},
        {"text": "高级", "verb": "advanced", "extended": true, "disabled": true},
        {"separator": true},
        {"text": "属性(&R)", "verb": "properties"},
        {"separator": true}]}})json");
  }

  // Replaces everything under context_menus, so behaviours, choice and shift set earlier are lost.
  void script(const std::string& menus) {
    edit([&](boost::json::object& state) { state["context_menus"] = boost::json::parse(menus); });
  }

  // Changes one key and keeps the rest. The value must be JSON text, so a string needs its own
  // quotes.
  void script_key(const std::string& key, const std::string& json) {
    edit([&](boost::json::object& state) {
      auto& menus = state["context_menus"].as_object();
      menus[key] = boost::json::parse(json);
    });
  }

  // The key may be absent when no command has run, which counts as an empty list.
  boost::json::array invocations() {
    const auto current = state();
    const auto* found = current.if_contains("menu_invocations");
    return found != nullptr ? found->as_array() : boost::json::array{};
  }
};

}  // namespace orivane::shellmenu::testing
