#include "core/log.hpp"

#include <atomic>
#include <fstream>
#include <mutex>
#include <string>
#include <vector>

#include "core/clock.hpp"

namespace orivane::core {
namespace {

// Lines logged before start-up knows the data folder (a later start answered by the listener while this program
// starts) are held until then; a helper process that never sets the path keeps only the first few.
constexpr std::size_t early_line_limit = 200;

std::once_flag g_log_path_once;
std::filesystem::path g_log_path;
std::atomic<bool> g_log_path_set{false};
std::mutex g_early_mutex;
std::vector<std::string> g_early_lines;  // under g_early_mutex, until the path is set

void append(const std::string& text) {
  std::ofstream file(g_log_path, std::ios::binary | std::ios::app);
  file.write(text.data(), static_cast<std::streamsize>(text.size()));
}

}  // namespace

void set_log_path(std::filesystem::path host_path) {
  std::call_once(g_log_path_once, [&] {
    const std::scoped_lock lock(g_early_mutex);
    g_log_path = std::move(host_path);
    std::string early;
    for (const auto& line : g_early_lines) early += line;
    g_early_lines = {};
    try {
      if (!early.empty()) append(early);
    } catch (...) {
      // Logging must never be the reason something else fails.
    }
    g_log_path_set.store(true, std::memory_order_release);
  });
}

void write_log(std::string_view message) noexcept {
  try {
    std::string line = "[" + std::to_string(unix_seconds(system_clock())) + "] ";
    line.append(message);
    line += '\n';
    if (!g_log_path_set.load(std::memory_order_acquire)) {
      const std::scoped_lock lock(g_early_mutex);
      if (!g_log_path_set.load(std::memory_order_relaxed)) {
        if (g_early_lines.size() < early_line_limit) g_early_lines.push_back(std::move(line));
        return;
      }
    }
    append(line);
  } catch (...) {
    // Logging must never be the reason something else fails.
  }
}

}  // namespace orivane::core
