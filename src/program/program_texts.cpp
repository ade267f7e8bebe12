/*
 * Builds the texts printed for the version and usage switches. The version comes from the build
 * through one macro, and the usage opens with the same version line, so the two cannot disagree.
 */
#include "program/program_texts.hpp"

namespace orivane::program {

std::string_view program_version() { return ORIVANE_VERSION; }

// The view is copied into a string first, because a literal and a string_view cannot be joined
// with "+".
std::string version_text() { return "Orivane " + std::string(program_version()) + "\n"; }

// The switches and their argument order are written out by hand here and matched separately in
// select_mode, so a change to one needs the same change in the other. The adjacent literals form a
// single one, so each printed line needs its own "\n".
std::string usage_text() {
  return version_text() +
         "桌面智能整理\n"
         "\n"
         "用法：orivane [--autostart]\n"
         "  不带参数（或带下面以外的任何参数）启动桌面程序；已有一个在运行时，这次启动交给它，由它打开设置窗口。\n"
         "  --autostart   登录时启动所用，与不带参数相同\n"
         "  --help        显示本说明\n"
         "  --version     显示版本\n"
         "\n"
         "辅助进程（由 Orivane 自己启动）：\n"
         "  --taskbar-guard <父进程 id> <恢复文件>\n"
         "  --hook-relay <父进程 id>\n"
         "  --desktop-guard <父进程 id> <数据文件夹>\n"
         "  --shell-menu-host <父进程 id> <菜单图标文件夹>\n"
         "\n"
         "环境变量：\n"
         "  ORIVANE_DATA_DIR=<文件夹>      以它为数据文件夹，进入测试模式：不改动登录启动项、桌面图标和任务栏，\n"
         "                                 几个程序可各用一个文件夹同时运行；同一文件夹同时只能由一个程序使用\n"
         "  ORIVANE_QA_DEBUG_PORT=<端口>   测试模式下，大于 1024 的端口打开页面的远程调试，并记下每个 Alt 事件\n"
         "  ORIVANE_TEST_MIGRATE=1         测试模式下也迁移旧的 com.tellumo.app 数据文件夹\n"
         "  ORIVANE_TEST_TASKBAR=1         测试模式下也启动任务栏守护\n"
         "  ORIVANE_TEST_SPACES=1          测试模式下切换空间也改动真实的桌面文件夹和壁纸\n"
         "  ORIVANE_PAGE_HOST=loopback|webview2\n"
         "                                 页面显示在浏览器里（打印各页面的地址）或 WebView2 窗口里；\n"
         "                                 不设时，Windows 上测试模式以外用 WebView2，其余用浏览器\n"
         "  ORIVANE_PAGE_ADDRESS_FILE=<文件>\n"
         "                                 页面服务的端口和口令记在这个文件里，下次启动沿用，留着的页面就能重新连上；\n"
         "                                 端口被占用时换一个并说明（scripts/run --keep 和 --again 用它）\n"
         "  ORIVANE_SIM_ROOT=<文件夹>      （Linux 版）模拟的 Windows 世界所在的文件夹\n"
         "  每个变量也可以用旧名，以 TELLUMO_ 开头。\n";
}

}  // namespace orivane::program
