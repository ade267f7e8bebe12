/*
 * Assembles the context menus as JSON text, parses them and stores them in the simulated world
 * under context_menus.types, keyed by extension, "folder" or "*". The fragments are joined as
 * strings first, so entries shared by several kinds are written once. Parsing comes before the
 * world is updated, so a malformed fragment throws while the state is still untouched. The
 * literals are raw: an escape such as \t reaches the JSON parser, which turns it into a tab.
 */
#include "demo_menus.hpp"

#include <boost/json/parse.hpp>

namespace orivane::demo {
namespace {

// Entries every item has, after those of its kind.
constexpr const char* common = R"json([
  {"separator": true},
  {"text": "发送到(&N)", "lazy": true, "submenu": [
    {"text": "桌面快捷方式", "verb": "sendto-desktop", "icon": "#2f7de1"},
    {"text": "压缩(zipped)文件夹", "verb": "sendto-zip", "icon": "#e1a32f"},
    {"text": "邮件收件人", "verb": "sendto-mail"}]},
  {"separator": true},
  {"text": "剪切(&T)\tCtrl+X", "verb": "cut"},
  {"text": "复制(&C)\tCtrl+C", "verb": "copy", "icon": "#5b6b7f"},
  {"text": "复制文件地址(&A)", "verb": "copyaspath", "extended": true},
  {"separator": true},
  {"text": "创建快捷方式(&S)", "verb": "link"},
  {"text": "删除(&D)\tDel", "verb": "delete", "icon": "#d9534f"},
  {"text": "重命名(&M)\tF2", "verb": "rename"},
  {"separator": true},
  {"text": "属性(&R)\tAlt+Enter", "verb": "properties"}])json";

// A bare object, not an array like common: it has to be joined to other entries and wrapped by
// kind() before it can be parsed as a menu.
constexpr const char* open_with = R"json(
  {"text": "打开方式(&H)", "lazy": true, "submenu": [
    {"text": "记事本", "verb": "openwith-notepad", "icon": "#4f9dde"},
    {"text": "画图", "verb": "openwith-paint", "icon": "#de4f9d"},
    {"separator": true},
    {"text": "选择其他应用(&C)", "verb": "openwith"}]})json";

// Adds only the brackets. The caller supplies the commas between entries and leaves none after the
// last, since the parser rejects a trailing comma.
std::string kind(const std::string& first) { return "[" + first + "]"; }

}  // namespace

core::Result<void> add_demo_menus(platform::sim::World& world) {
  const std::string open = R"json({"text": "打开(&O)", "verb": "open", "icon": "#3a7bd5"})json";
  const std::string document = kind(open + "," + R"json({"text": "打印(&P)", "verb": "print"},)json" + open_with);
  // This literal ends without a comma because nothing follows it; the one for documents ends with
  // a comma because open_with comes next.
  const std::string folder = kind(open + "," + R"json({"text": "在新窗口中打开(&E)", "verb": "opennewwindow"},
      {"text": "在终端中打开", "verb": "openinterminal", "icon": "#333333"},
      {"text": "固定到“快速访问”", "verb": "pintohome"})json");
  const std::string archive =
      kind(open + "," + R"json({"text": "全部解压缩(&T)...", "verb": "extract", "icon": "#e1a32f"},)json" + open_with);
  const std::string program =
      kind(open + "," + R"json({"text": "以管理员身份运行(&A)", "verb": "runas", "icon": "#f0c419"},
      {"text": "兼容性疑难解答(&Y)", "verb": "compat", "disabled": true})json");
  const std::string picture = kind(open + "," + R"json({"text": "设置为桌面背景(&B)", "verb": "setdesktopwallpaper"},
      {"text": "向右旋转(&T)", "verb": "rotate90"}, {"text": "向左旋转(&L)", "verb": "rotate270"},)json" +
                                   open_with);
  const std::string link = kind(open + "," + R"json({"text": "打开文件所在的位置(&I)", "verb": "openfilelocation"},
      {"text": "以管理员身份运行(&A)", "verb": "runas", "icon": "#f0c419"})json");

  boost::json::object types;
  for (const char* type : {".docx", ".xlsx", ".pptx", ".txt", ".pdf", ".md", ".mp4", ".mp3", ".url"}) {
    // Parsed anew for each extension, so every type owns a separate copy of the menu.
    types[type] = boost::json::parse(document);
  }
  types["folder"] = boost::json::parse(folder);
  for (const char* type : {".zip", ".7z", ".rar"}) types[type] = boost::json::parse(archive);
  for (const char* type : {".exe", ".msi"}) types[type] = boost::json::parse(program);
  for (const char* type : {".jpg", ".png", ".svg", ".webp"}) types[type] = boost::json::parse(picture);
  types[".lnk"] = boost::json::parse(link);
  types["*"] = boost::json::parse(common);
  // The callback moves types out, so it can fill the state only once. The assignment replaces any
  // context_menus already there instead of merging with them.
  return world.update([&](boost::json::object& state) -> core::Result<void> {
    state["context_menus"] = boost::json::object{{"types", std::move(types)}};
    return core::ok();
  });
}

}  // namespace orivane::demo
