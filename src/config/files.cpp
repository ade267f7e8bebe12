#include "config/files.hpp"

#include <map>
#include <memory>

#include "core/winpath.hpp"

namespace orivane::config {

std::unique_lock<std::recursive_mutex> lock_config_file(std::string_view data_dir) {
  static std::mutex registry_mutex;
  static std::map<std::string, std::unique_ptr<std::recursive_mutex>> locks;
  std::recursive_mutex* lock = nullptr;
  {
    const std::scoped_lock registry(registry_mutex);
    auto& slot = locks[core::winpath::path_id(core::winpath::trim_trailing_separators(data_dir))];
    if (!slot) slot = std::make_unique<std::recursive_mutex>();
    lock = slot.get();
  }
  return std::unique_lock(*lock);
}

core::Result<void> write_once(platform::Files& files, std::string_view path, std::string_view bytes) {
  if (files.exists(path)) return core::ok();
  return files.write_file_atomic(path, bytes, "");
}

}  // namespace orivane::config
