#pragma once
// Processes on Windows: our own identity, children of our executable on pipes, other processes' ends, and
// named mutexes of the session.

#include "platform/processes.hpp"

namespace orivane::platform::win32 {

class UiThread;

class Win32Processes final : public Processes {
 public:
  Win32Processes(std::string self_executable, UiThread& ui) : m_self_executable(std::move(self_executable)), m_ui(ui) {}

  std::string own_executable_path() override;
  std::uint32_t own_process_id() override;
  core::Result<std::unique_ptr<ChildProcess>> spawn_self(const std::vector<std::string>& args) override;
  core::Result<std::unique_ptr<DetachedProcess>> start_detached_self(const std::vector<std::string>& args) override;
  core::Result<std::unique_ptr<ProcessWatch>> open_process(std::uint32_t id) override;
  std::optional<std::string> process_image_path(std::uint32_t id) override;
  core::Result<std::unique_ptr<NamedMutex>> try_lock_named_mutex(std::string_view name) override;
  core::Result<std::unique_ptr<EndRequestWatch>> watch_end_request(std::function<void()> on_end) override;

 private:
  std::string m_self_executable;  // empty: this process's own executable
  UiThread& m_ui;
};

// The executable of the calling process.
std::string module_path();

// Takes the session-wide mutex of that name, as Processes::try_lock_named_mutex does, without a Processes.
core::Result<std::unique_ptr<NamedMutex>> take_named_mutex(std::string_view name);

}  // namespace orivane::platform::win32
