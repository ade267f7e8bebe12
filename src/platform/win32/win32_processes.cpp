#include "platform/win32/win32_processes.hpp"

#include <windows.h>

#include <atomic>

#include "platform/types.hpp"
#include "platform/win32/child_process.hpp"
#include "platform/win32/handle.hpp"
#include "platform/win32/wide.hpp"

namespace orivane::platform::win32 {
namespace {

class Win32ProcessWatch final : public ProcessWatch {
 public:
  explicit Win32ProcessWatch(Handle process) : m_process(std::move(process)) {}
  bool wait_exit(std::optional<std::chrono::milliseconds> timeout) override {
    const DWORD wait = timeout ? static_cast<DWORD>(timeout->count()) : INFINITE;
    return ::WaitForSingleObject(m_process.get(), wait) == WAIT_OBJECT_0;
  }

 private:
  Handle m_process;
};

class Win32DetachedProcess final : public DetachedProcess {
 public:
  Win32DetachedProcess(Handle process, std::uint32_t id) : m_process(std::move(process)), m_id(id) {}
  std::uint32_t id() const override { return m_id; }
  core::Result<bool> has_ended() override {
    const DWORD wait = ::WaitForSingleObject(m_process.get(), 0);
    if (wait == WAIT_FAILED) return last_error("cannot ask whether the process ended");
    return wait == WAIT_OBJECT_0;
  }

 private:
  Handle m_process;
  std::uint32_t m_id;
};

// The mutex exists while any process holds a handle to it; its existence is the lock.
class Win32NamedMutex final : public NamedMutex {
 public:
  explicit Win32NamedMutex(Handle mutex) : m_mutex(std::move(mutex)) {}

 private:
  Handle m_mutex;
};

}  // namespace

std::string module_path() {
  std::wstring path(MAX_PATH, L'\0');
  for (;;) {
    const DWORD length = ::GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
    if (length < path.size()) {
      path.resize(length);
      return narrow(path);
    }
    path.resize(path.size() * 2);
  }
}

std::string Win32Processes::own_executable_path() { return module_path(); }

std::uint32_t Win32Processes::own_process_id() { return ::GetCurrentProcessId(); }

core::Result<std::unique_ptr<ChildProcess>> Win32Processes::spawn_self(const std::vector<std::string>& args) {
  return start_child(m_self_executable.empty() ? module_path() : m_self_executable, args);
}

core::Result<std::unique_ptr<DetachedProcess>> Win32Processes::start_detached_self(
    const std::vector<std::string>& args) {
  auto started = start_detached(m_self_executable.empty() ? module_path() : m_self_executable, args);
  if (!started) return started.error();
  return std::unique_ptr<DetachedProcess>(
      std::make_unique<Win32DetachedProcess>(std::move(started->first), started->second));
}

core::Result<std::unique_ptr<ProcessWatch>> Win32Processes::open_process(std::uint32_t id) {
  if (id == 0) return core::Error{error_code::invalid_parameter, "no process has the id 0"};
  Handle process(::OpenProcess(SYNCHRONIZE | PROCESS_QUERY_LIMITED_INFORMATION, FALSE, id));
  if (!process) return last_error("cannot open the process " + std::to_string(id));
  return std::unique_ptr<ProcessWatch>(std::make_unique<Win32ProcessWatch>(std::move(process)));
}

std::optional<std::string> Win32Processes::process_image_path(std::uint32_t id) {
  Handle process(::OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, id));
  if (!process) return std::nullopt;
  std::wstring path(1024, L'\0');
  DWORD length = static_cast<DWORD>(path.size());
  if (!::QueryFullProcessImageNameW(process.get(), 0, path.data(), &length)) return std::nullopt;
  path.resize(length);
  return narrow(path);
}

core::Result<std::unique_ptr<NamedMutex>> Win32Processes::try_lock_named_mutex(std::string_view name) {
  return take_named_mutex(name);
}

core::Result<std::unique_ptr<NamedMutex>> take_named_mutex(std::string_view name) {
  if (name.empty()) return core::Error{error_code::invalid_name, "a named mutex needs a name"};
  const std::string context = "cannot take the mutex " + std::string(name);
  Handle mutex(::CreateMutexW(nullptr, FALSE, wide(name).c_str()));
  if (!mutex) return last_error(context);
  if (::GetLastError() == ERROR_ALREADY_EXISTS) {
    return core::Error{error_code::already_exists, context + ": another holder has it"};
  }
  return std::unique_ptr<NamedMutex>(std::make_unique<Win32NamedMutex>(std::move(mutex)));
}

}  // namespace orivane::platform::win32
