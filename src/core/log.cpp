#include "core/log.hpp"

#include <atomic>
#include <fstream>
#include <mutex>
#include <string>

#include "core/clock.hpp"

namespace orivane::core {
namespace {

std::once_flag g_log_path_once;
std::filesystem::path g_log_path;
std::atomic<bool> g_log_path_set{false};

}  // namespace

void set_log_path(std::filesystem::path host_path) {
  std::call_once(g_log_path_once, [&] {
    g_log_path = std::move(host_path);
    g_log_path_set.store(true, std::memory_order_release);
  });
}

void write_log(std::string_view message) noexcept {
  if (!g_log_path_set.load(std::memory_order_acquire)) return;
  try {
    std::string line = "[" + std::to_string(unix_seconds(system_clock())) + "] ";
    line.append(message);
    line += '\n';
    std::ofstream file(g_log_path, std::ios::binary | std::ios::app);
    file.write(line.data(), static_cast<std::streamsize>(line.size()));
  } catch (...) {
    // Logging must never be the reason something else fails.
  }
}

}  // namespace orivane::core
