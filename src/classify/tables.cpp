/*
 * Holds the vocabulary as constexpr arrays of text, grouped into rows that pair a category key
 * with its list, and exposes the tables as spans. Extensions are looked up whole, path markers as
 * substrings, and keywords through KeywordMatcher. Position carries meaning: the first extension
 * row that lists a text owns it, and the index of a keyword row is also its index in the scores,
 * where the earlier row wins a tie. Texts matched against lower-cased input must be lower case
 * themselves, or they never match.
 */
#include "classify/tables.hpp"

#include "classify/categories.hpp"

namespace orivane::classify {
namespace {

// The keys tie the tables together: every key in kExtensionRows and kKeywordRows has its entry
// here, and classify_root_folder and extension_category spell out some of them as literals, so
// renaming one means changing all those places. "system", "folder" and "other" have no texts in
// either table. The numbers rise from 0 in row order.
constexpr Category kCategories[] = {
    {"system", "系统", 0},
    {"game", "游戏", 1},
    {"design", "设计创作", 2},
    {"dev", "开发编程", 3},
    {"office", "办公软件", 4},
    {"social", "社交通讯", 5},
    {"entertainment", "影音娱乐", 6},
    {"tools", "实用工具", 7},
    {"folder", "文件夹", 8},
    {"document", "文档", 9},
    {"image", "图片", 10},
    {"media", "音视频", 11},
    {"archive", "压缩包", 12},
    {"other", "其他", 13},
};

// Written without a dot and compared whole, so "doc" does not cover "docx" and each variant needs
// its own entry. Data and markup such as json, yaml and html count as documents rather than dev,
// which keeps them in the content_only lookup.
constexpr std::string_view kDocumentExtensions[] = {
    "doc",     "docx", "dot",  "dotx", "rtf",  "odt",  "wps",   "wpt",  "xls", "xlsx", "xlsm", "csv",
    "et",      "ods",  "ppt",  "pptx", "pps",  "ppsx", "dps",   "odp",  "pdf", "txt",  "md",   "markdown",
    "log",     "ofd",  "epub", "mobi", "azw3", "chm",  "xmind", "mm",   "one", "vsd",  "vsdx", "pages",
    "numbers", "key",  "json", "xml",  "yaml", "yml",  "ini",   "html", "htm"};
// Design sources such as psd, ai and sketch count as images, and kExtensionRows has no design row.
// A folder with three psd files and no other known kind becomes image, unless its name or an exe
// decides first.
constexpr std::string_view kImageExtensions[] = {"jpg", "jpeg", "png",      "gif",     "bmp",  "webp", "tif",    "tiff",
                                                 "ico", "svg",  "heic",     "heif",    "avif", "raw",  "cr2",    "nef",
                                                 "arw", "dng",  "psd",      "psb",     "ai",   "eps",  "sketch", "fig",
                                                 "xd",  "cdr",  "afdesign", "afphoto", "kra",  "clip"};
// "ts" is also in the dev list, but the media row comes first in kExtensionRows, so a ts file is
// media in both lookups.
constexpr std::string_view kMediaExtensions[] = {"mp4", "mkv", "avi",  "mov",  "wmv",  "flv",  "webm", "m4v", "rmvb",
                                                 "rm",  "ts",  "m2ts", "3gp",  "mp3",  "flac", "wav",  "aac", "ogg",
                                                 "m4a", "wma", "ape",  "opus", "aiff", "mid",  "midi"};
// Disk images (iso, img, wim, dmg) count as archives too and add to the same majority as zip or
// rar.
constexpr std::string_view kArchiveExtensions[] = {"zip", "rar", "7z",  "tar", "gz", "tgz",  "bz2", "xz",
                                                   "zst", "iso", "img", "cab", "lz", "lzma", "wim", "dmg"};
// The content_only lookup leaves this row out: there "py" finds nothing, while "ts" still finds
// media.
constexpr std::string_view kDevExtensions[] = {
    "py",  "js", "ts", "jsx",   "tsx", "vue", "java", "c",   "cpp", "h",   "hpp",    "cs",    "go",  "rs",
    "php", "rb", "kt", "swift", "sql", "sh",  "ps1",  "bat", "cmd", "sln", "csproj", "ipynb", "lua", "dart"};
// One exe makes classify_root_folder answer tools before any files are counted. The other entries
// weigh in only through the majority, such as 3 msi files among 5 counted ones.
constexpr std::string_view kToolsExtensions[] = {"exe", "msi", "msix", "appx", "apk", "reg", "torrent"};

// Order decides for an extension in two lists: moving dev above media would turn ts files into
// dev.
constexpr CategoryTexts kExtensionRows[] = {
    {"document", kDocumentExtensions}, {"image", kImageExtensions}, {"media", kMediaExtensions},
    {"archive", kArchiveExtensions},   {"dev", kDevExtensions},     {"tools", kToolsExtensions},
};

constexpr std::string_view kGameLauncherSchemes[] = {"steam://",      "com.epicgames.launcher://",
                                                     "uplay://",      "origin://",
                                                     "origin2://",    "battlenet://",
                                                     "riotclient://", "goggalaxy://",
                                                     "wegame://",     "eaapp://"};

// Matched as substrings of a lower-cased path. A backslash on both sides asks for a whole folder
// name, so "\\steam\\" does not match "\steamtools\"; one in front only asks for the start of a
// name, so "\\mihoyo" also matches "\mihoyo launcher"; a piece without any matches anywhere.
// Pieces that span two folders, such as "\\tencent\\qqgame", need a full path and cannot match the
// single name that classify_root_folder passes.
constexpr std::string_view kGamePathMarkers[] = {
    "steamapps",         "\\steam\\",         "epic games", "wegameapps",
    "\\wegame\\",        "riot games",        "\\mihoyo",   "hoyoplay",
    "hoyoverse",         "genshin",           "star rail",  "zenless",
    "battle.net",        "blizzard",          "ubisoft",    "\\ea games",
    "electronic arts",   "origin games",      "gog galaxy", "gog games",
    "rockstar games",    "\\netease\\",       "\\games\\",  "\\game\\",
    "xboxgames",         "\\tencent\\qqgame", "\\4399",     "\\wargaming",
    "\\garena",          "\\minecraft",       "\\pcl",      "hmcl",
    "\\leagueoflegends", "\\valorant",        "\\naraka",   "\\steamlibrary"};

// The vocabulary reads better packed than one word a line.
// clang-format off
constexpr std::string_view kGameKeywords[] = {
    "steam", "epic games", "wegame", "游戏", "game", "launcher", "原神", "genshin", "崩坏", "星穹铁道", "绝区零",
    "英雄联盟", "league of legends", "valorant", "无畏契约", "穿越火线", "地下城", "dnf", "cf", "minecraft", "我的世界",
    "永劫无间", "王者", "和平精英", "魔兽", "warcraft", "overwatch", "守望先锋", "diablo", "暗黑", "炉石", "hearthstone",
    "cs2", "counter-strike", "dota", "pubg", "绝地求生", "apex", "gta", "elden ring", "艾尔登", "黑神话",
    "wukong", "battle.net", "ubisoft connect", "ea app", "rockstar", "gog galaxy", "xbox", "雷电模拟器",
    "mumu", "模拟器", "逆水寒", "梦幻西游", "天涯明月刀", "剑网3", "lol", "csgo", "hoyoplay", "米哈游", "网易游戏", "腾讯游戏",
    "暴雪", "奇迹暖暖", "明日方舟", "鸣潮", "wuthering", "对战平台", "竞技平台", "5e", "完美世界竞技", "异环", "无限暖暖", "三角洲",
    "delta force", "燕云", "金铲铲", "第五人格", "蛋仔", "卡拉彼丘", "原神启动", "steam++", "watt toolkit", "火影", "qq飞车",
    "qq游戏", "4399", "plants vs", "植物大战僵尸", "sims", "fifa"};
// ASCII keywords match whole words only, so "cad" does not find "autocad" and both are listed.
// Other keywords also match inside longer ones, and every hit counts: the name "即时设计" earns 9 for
// itself and 7 for "设计", 16 in all. "photoshop" is listed twice and so brings this row 22 points
// instead of 11.
constexpr std::string_view kDesignKeywords[] = {
    "adobe", "photoshop", "illustrator", "indesign", "premiere", "after effects", "lightroom",
    "audition", "animate", "dreamweaver", "acrobat", "substance", "bridge", "media encoder", "figma",
    "sketch", "blender", "autodesk", "autocad", "3ds max", "maya", "revit", "fusion 360", "sketchup",
    "cinema 4d", "c4d", "maxon", "zbrush", "houdini", "unreal", "unity hub", "davinci", "resolve", "剪映",
    "capcut", "coreldraw", "corel", "affinity", "krita", "gimp", "inkscape", "clip studio", "sai",
    "procreate", "蓝湖", "墨刀", "mastergo", "即时设计", "pixso", "稿定", "创客贴", "canva", "vray", "rhino",
    "solidworks", "catia", "creo", "ug nx", "keyshot", "marmoset", "substance painter", "spline",
    "xmind", "亿图", "edraw", "visio", "绘图", "设计", "camtasia", "obs studio", "万兴喵影", "filmora", "必剪",
    "会声会影", "vegas", "toon boom", "live2d", "spine", "aseprite", "comfyui", "stable diffusion",
    "midjourney", "lumion", "enscape", "d5 render", "twinmotion", "3dmax", "cad", "天正", "酷家乐",
    "photoshop", "美图", "光影魔术手"};
// Some names overlap with other rows, and the sums settle it. "微信开发者工具" earns 11 for itself and 7
// for "开发", so dev has 18 against 7 for social ("微信") and 7 for tools ("工具"). "unity hub" goes to
// design with 11, as "unity" alone brings dev only 10.
constexpr std::string_view kDevKeywords[] = {
    "visual studio", "vs code", "vscode", "code.exe", "jetbrains", "intellij", "pycharm", "webstorm",
    "clion", "goland", "rider", "phpstorm", "datagrip", "rustrover", "android studio", "eclipse",
    "netbeans", "sublime", "notepad++", "git", "github", "sourcetree", "fork", "postman", "apifox",
    "insomnia", "docker", "wsl", "windows terminal", "powershell", "cmd", "xshell", "xftp", "mobaxterm",
    "putty", "finalshell", "termius", "navicat", "dbeaver", "mysql", "mongodb", "redis", "hbuilder",
    "微信开发者工具", "cursor", "windsurf", "trae", "zed", "anaconda", "jupyter", "python", "node.js",
    "nodejs", "qt creator", "keil", "arduino", "matlab", "wireshark", "fiddler", "charles",
    "virtualbox", "vmware", "hyper-v", "cmake", "unity", "godot", "hbuilderx", "devtools", "ollama",
    "lm studio", "gpt4all", "codeium", "copilot", "开发", "编程"};
// A longer name outweighs the shorter one inside it: "企业微信" gives this row 9 points, while the
// "微信" in it gives social 7. Without the longer entry the name would count as social. "wps" earns
// exactly 8, the least that classify_root_folder accepts from a name.
constexpr std::string_view kOfficeKeywords[] = {
    "microsoft office", "word", "excel", "powerpoint", "outlook", "onenote", "access", "publisher",
    "wps", "金山", "kingsoft", "libreoffice", "openoffice", "钉钉", "dingtalk", "飞书", "lark", "feishu",
    "企业微信", "wecom", "wxwork", "腾讯会议", "voov", "zoom", "teams", "腾讯文档", "石墨", "语雀", "notion",
    "obsidian", "印象笔记", "evernote", "有道云笔记", "幕布", "滴答清单", "todo", "foxit", "福昕", "pdf",
    "adobe acrobat", "xodo", "知云", "zotero", "endnote", "mendeley", "typora", "marktext", "办公", "会议",
    "teamviewer", "向日葵", "todesk", "anydesk", "邮件", "mail", "foxmail", "thunderbird", "office", "秀米",
    "135编辑器", "翻译", "deepl", "有道"};
// "抖音" is listed here and under entertainment with 7 points each; best_row keeps this row because
// it comes first. As a folder name on its own it stays below the minimum of 8, so later checks
// decide there.
constexpr std::string_view kSocialKeywords[] = {
    "微信", "wechat", "weixin", "qq", "tim", "telegram", "discord", "whatsapp", "line", "skype", "slack",
    "kakaotalk", "signal", "微博", "weibo", "yy语音", "kook", "开黑啦", "oopz", "小红书", "抖音", "douyin", "快手",
    "知乎", "豆瓣", "贴吧", "qq空间"};
// General words such as "音乐" and "播放器" back up the product names: "qq音乐" earns 9 + 7 = 16 here,
// more than the 7 that "qq" can bring social. "obs studio" still goes to design, with 11 against 8
// for "obs".
constexpr std::string_view kEntertainmentKeywords[] = {
    "网易云音乐", "cloudmusic", "qq音乐", "qqmusic", "酷狗", "kugou", "酷我", "kuwo", "spotify", "apple music",
    "itunes", "foobar", "potplayer", "vlc", "mpc-hc", "mpv", "kmplayer", "暴风影音", "爱奇艺", "iqiyi", "腾讯视频",
    "qqlive", "优酷", "youku", "芒果tv", "哔哩哔哩", "bilibili", "netflix", "抖音", "直播", "斗鱼", "douyu", "虎牙",
    "huya", "obs", "喜马拉雅", "ximalaya", "汽水音乐", "迅雷影音", "影音", "播放器", "player", "music", "音乐", "视频",
    "video", "kodi", "plex", "jellyfin", "potplayermini", "百度网盘播放器"};
// The last row, so it loses every tie. That matters for its general words: in "docker manager"
// both keywords earn 11 points, and dev wins. "everything" is listed twice and earns 22. Moving
// this row up in kKeywordRows would hand such ties to tools.
constexpr std::string_view kToolsKeywords[] = {
    "chrome", "google chrome", "edge", "microsoft edge", "firefox", "opera", "brave", "vivaldi",
    "360安全浏览器", "360极速", "qq浏览器", "搜狗浏览器", "uc浏览器", "夸克", "quark", "浏览器", "browser", "百度网盘",
    "baidunetdisk", "阿里云盘", "aliyundrive", "迅雷", "thunder", "idm", "internet download", "motrix",
    "onedrive", "dropbox", "坚果云", "nas", "群晖", "synology", "bandizip", "7-zip", "winrar", "360zip",
    "好压", "everything", "listary", "utools", "powertoys", "火绒", "huorong", "360安全", "腾讯电脑管家", "电脑管家",
    "geek uninstaller", "revo", "ccleaner", "dism++", "rufus", "ventoy", "cpu-z", "gpu-z", "hwinfo",
    "aida64", "鲁大师", "图吧", "crystaldisk", "snipaste", "pixpin", "sharex", "faststone", "honeyview",
    "截图", "录屏", "clash", "v2ray", "shadowsocks", "vpn", "加速器", "uu加速器", "uu远程", "远程", "迅游", "雷神", "奇游",
    "网易uu", "control panel", "控制面板", "this pc", "此电脑", "recycle", "回收站", "计算器", "calculator", "记事本",
    "notepad", "画图", "paint", "任务管理器", "task manager", "nvidia", "geforce", "amd software", "radeon",
    "intel", "logitech", "罗技", "razer", "雷蛇", "驱动", "driver", "工具", "tool", "助手", "管理器", "manager",
    "everything", "anytxt", "chatgpt", "豆包", "kimi", "通义", "文心", "deepseek", "元宝"};
// clang-format on

constexpr CategoryTexts kKeywordRows[] = {
    {"game", kGameKeywords},     {"design", kDesignKeywords}, {"dev", kDevKeywords},
    {"office", kOfficeKeywords}, {"social", kSocialKeywords}, {"entertainment", kEntertainmentKeywords},
    {"tools", kToolsKeywords},
};

// Each entry is a full folder name, not a prefix or a pattern. Names that start with a dot need no
// entry, since is_skipped_in_drive_root skips them before it reads this list.
constexpr std::string_view kDriveRootSkipList[] = {"Windows",
                                                   "Program Files",
                                                   "Program Files (x86)",
                                                   "ProgramData",
                                                   "Users",
                                                   "PerfLogs",
                                                   "Recovery",
                                                   "Boot",
                                                   "Documents and Settings",
                                                   "System Volume Information",
                                                   "$Recycle.Bin",
                                                   "$WinREAgent",
                                                   "OneDriveTemp",
                                                   "WindowsApps",
                                                   "MSOCache",
                                                   "Config.Msi",
                                                   "Intel",
                                                   "AMD",
                                                   "NVIDIA"};

}  // namespace

constexpr std::span<const Category> CategoryTable{kCategories};
// constexpr alone would give this span and those below internal linkage; their extern declarations
// in tables.hpp, included above, are what let other files link to them. They are
// constant-initialized, so a static object that reads them during startup finds them filled.
constexpr std::span<const CategoryTexts> ExtensionTable{kExtensionRows};
constexpr TextList GameLauncherSchemes{kGameLauncherSchemes};
constexpr TextList GamePathMarkers{kGamePathMarkers};
// Scores and matcher refer to a row by its position in this span, so both must be built from the
// same table. The string views they keep point at literals here, which live as long as the
// program.
constexpr std::span<const CategoryTexts> KeywordTable{kKeywordRows};
constexpr TextList DriveRootSkipList{kDriveRootSkipList};

}  // namespace orivane::classify
