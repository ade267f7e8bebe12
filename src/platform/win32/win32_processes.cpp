#include "platform/win32/win32_processes.hpp"

#include <windows.h>

#include <atomic>
#include <string>

#include "platform/claimed_names.hpp"
#include "platform/types.hpp"
#include "platform/win32/child_process.hpp"
#include "platform/win32/end_request_window.hpp"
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

// Windows lets the owning thread take a mutex again, so a second lock in this process is refused here, as one
// from another process is by the mutex.
ClaimedNames& held_names() {
  static ClaimedNames names;
  return names;
}

// Held while this process owns the mutex, not while it merely exists: a process that only has it open holds
// nothing, and one that ended holding it leaves it abandoned, free for the next. Released by the thread that
// took it (on any other thread the release fails and the mutex is abandoned when its owner thread ends).
class Win32NamedMutex final : public NamedMutex {
 public:
  Win32NamedMutex(Handle mutex, std::string name) : m_mutex(std::move(mutex)), m_name(std::move(name)) {}
  ~Win32NamedMutex() override {
    ::ReleaseMutex(m_mutex.get());
    held_names().give_back(m_name);
  }
  Win32NamedMutex(const Win32NamedMutex&) = delete;
  Win32NamedMutex& operator=(const Win32NamedMutex&) = delete;

 private:
  Handle m_mutex;
  std::string m_name;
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
  return start_detached(m_self_executable.empty() ? module_path() : m_self_executable, args);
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
  std::string key(name);
  if (!held_names().claim(key)) return core::Error{error_code::already_exists, context + ": this process holds it"};
  switch (::WaitForSingleObject(mutex.get(), 0)) {
    case WAIT_OBJECT_0:
    case WAIT_ABANDONED:  // its last owner ended without releasing it
      return std::unique_ptr<NamedMutex>(std::make_unique<Win32NamedMutex>(std::move(mutex), std::move(key)));
    case WAIT_TIMEOUT:
      held_names().give_back(key);
      return core::Error{error_code::already_exists, context + ": another holder has it"};
    default: {
      auto failure = last_error(context);
      held_names().give_back(key);
      return failure;
    }
  }
}

core::Result<std::unique_ptr<EndRequestWatch>> Win32Processes::watch_end_request(std::function<void()> on_end) {
  return watch_session_end(m_ui, std::move(on_end));
}

}  // namespace orivane::platform::win32
