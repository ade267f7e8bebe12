// Lock files on Windows: the file opened for reading without sharing, so a second open of it fails with a sharing
// violation until the handle closes, which the system does when the process ends, however it ends. Reading only: a
// lock file made read-only (restored from a backup, an access rule) is held all the same.
#include <windows.h>

#include "platform/lock_files.hpp"
#include "platform/win32/handle.hpp"
#include "platform/win32/services.hpp"
#include "platform/win32/wide.hpp"
#include "platform/win32/win32_files.hpp"

namespace orivane::platform::win32 {
namespace {

class Win32HeldLock final : public HeldLock {
 public:
  explicit Win32HeldLock(Handle file) : m_file(std::move(file)) {}

 private:
  Handle m_file;
};

class Win32LockFiles final : public LockFiles {
 public:
  core::Result<std::unique_ptr<HeldLock>> try_hold(std::string_view path) override {
    const auto system = system_path(path);
    if (!system) return system.error();
    // No sharing, and a handle no child inherits (no security attributes).
    Handle file(::CreateFileW(system->c_str(), GENERIC_READ, 0, nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file) return last_error("cannot hold the lock file " + std::string(path));
    return std::unique_ptr<HeldLock>(std::make_unique<Win32HeldLock>(std::move(file)));
  }
};

}  // namespace

std::unique_ptr<LockFiles> make_win32_lock_files() { return std::make_unique<Win32LockFiles>(); }

}  // namespace orivane::platform::win32
