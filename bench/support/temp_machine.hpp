#pragma once
// A simulated machine for a benchmark, in a world folder of its own under the temporary folder, removed with it.

#include <chrono>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <system_error>

#include "platform/platform.hpp"

namespace orivane::bench {

struct TempMachine {
  std::filesystem::path root =
      std::filesystem::temp_directory_path() /
      ("orivane-bench-" + std::to_string(std::chrono::steady_clock::now().time_since_epoch().count()));
  std::unique_ptr<platform::Platform> platform;

  TempMachine() {
    auto built = platform::make_platform({.sim_root = root.string()});
    if (!built) throw std::runtime_error(built.error().message);
    platform = std::move(*built);
  }
  ~TempMachine() {
    platform.reset();
    std::error_code ec;
    std::filesystem::remove_all(root, ec);
  }
  TempMachine(const TempMachine&) = delete;
  TempMachine& operator=(const TempMachine&) = delete;
};

}  // namespace orivane::bench
