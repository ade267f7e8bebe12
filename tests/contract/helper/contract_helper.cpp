// The program the platform and contract tests start as "our own executable":
//   echo              answers each input line with "echo:" and the line; exits with 3 at the end of input
//   hold              exits with 0 at the end of its input
//   sleep             waits until killed
//   wait-parent <id>  prints "watching", waits for process <id> to end, prints "ended", exits with 0
//   detached <file>   started apart: writes whether its input had anything, says "started" on its output,
//                     lingers 300 ms, then adds "done"
//   note <file>       writes its current folder into the file, then "done" on a line of its own
//   hold-lock <file>  holds the lock file, says "held" (or "refused: " and the reason), exits with 0 at the end of
//                     its input
//   speak             connects its standard streams as the program does and says "数据文件夹 Café", cut inside a
//                     character between two writes
//   end-at-once       says "ending", then ends with 5 as the program's end does; an exit handler or, on Windows, a
//                     module's detach that ran would say so

#include <chrono>
#include <cstdlib>
#include <iostream>
#include <string>
#include <thread>

#include "platform/platform.hpp"
#include "platform/process_end.hpp"
#include "platform/standard_streams.hpp"

#ifdef _WIN32
#include "contract/world/detach_probe.hpp"
#endif

int main(int argc, char** argv) {
  const std::string mode = argc > 1 ? argv[1] : "";
  if (mode == "echo" || mode == "hold") {
    std::string line;
    while (std::getline(std::cin, line)) {
      if (mode == "echo") std::cout << "echo:" << line << std::endl;
    }
    return mode == "echo" ? 3 : 0;
  }
  if (mode == "sleep") {
    for (;;) std::this_thread::sleep_for(std::chrono::hours(1));
  }
  if (mode == "wait-parent" && argc > 2) {
    auto platform = orivane::platform::make_platform();
    if (!platform) return 1;
    auto parent = (*platform)->processes.open_process(static_cast<std::uint32_t>(std::strtoul(argv[2], nullptr, 10)));
    if (!parent) return 1;
    std::cout << "watching" << std::endl;
    (*parent)->wait_exit(std::nullopt);
    std::cout << "ended" << std::endl;
    return 0;
  }
  if (mode == "detached" && argc > 2) {
    auto platform = orivane::platform::make_platform();
    if (!platform) return 1;
    auto& files = (*platform)->files;
    std::string line;
    const std::string input = std::getline(std::cin, line) ? "input:some" : "input:none";
    (void)files.write_file(argv[2], input);
    std::cout << "started" << std::endl;
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    (void)files.write_file(argv[2], input + "\ndone");
    return 0;
  }
  if (mode == "note" && argc > 2) {
    auto platform = orivane::platform::make_platform();
    if (!platform) return 1;
    auto& files = (*platform)->files;
    return files.write_file(argv[2], files.current_folder() + "\ndone") ? 0 : 1;
  }
  if (mode == "hold-lock" && argc > 2) {
    auto platform = orivane::platform::make_platform();
    if (!platform) return 1;
    auto held = (*platform)->lock_files.try_hold(argv[2]);
    std::cout << (held ? "held" : "refused: " + held.error().message) << std::endl;
    std::string line;
    while (std::getline(std::cin, line)) {
    }
    return 0;
  }
  if (mode == "speak") {
    orivane::platform::connect_standard_streams();
    const std::string text = "数据文件夹 Café";
    std::cout << text.substr(0, 4) << std::flush << text.substr(4) << std::endl;
    return 0;
  }
  if (mode == "end-at-once") {
    std::atexit([] { std::cout << "exit handler ran" << std::endl; });
#ifdef _WIN32
    orivane_arm_detach_probe();
#endif
    std::cout << "ending" << std::endl;
    orivane::platform::end_this_process(5);
  }
  return 2;
}
