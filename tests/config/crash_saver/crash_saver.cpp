// The crash test's saver: saves crash_state(0), crash_state(1), ... to config.json in a tight loop while
// another thread kills the whole process with SIGKILL the given number of microseconds after the first save, so
// the kill lands at an arbitrary point of a later save. Arguments: simulated-world root, data folder (host paths),
// delay.

#include <chrono>
#include <csignal>
#include <cstdio>
#include <future>
#include <string>
#include <thread>

#include "config/save.hpp"
#include "crash_state.hpp"
#include "platform/platform.hpp"

int main(int argc, char** argv) {
  using namespace orivane;
  if (argc != 4) return 2;
  auto platform = platform::make_platform({.sim_root = argv[1]});
  if (!platform) return 3;
  platform::Files& files = (*platform)->files;
  const std::string data_dir = files.from_outside(argv[2]);
  const std::chrono::microseconds delay{std::stoll(argv[3])};

  // The delay counts from the first completed save, so that on however slow or busy a machine the kill lands among
  // saves rather than before any: a save under heavy disk load can take longer than the longest delay.
  std::promise<void> first_saved;
  std::thread killer([delay, saved = first_saved.get_future()] {
    saved.wait();
    std::this_thread::sleep_for(delay);
    std::raise(SIGKILL);
  });
  for (int n = 1;; ++n) {
    if (!config::save_config(files, config::testing::crash_state(n), data_dir)) return 4;
    if (n == 1) first_saved.set_value();
  }
}
