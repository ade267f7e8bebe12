#pragma once
// The main process's one door to the shell-menu host: starts it when needed, sends one request, waits for
// its reply within a time-out, and turns every outcome into a reply or one text for the page. A host that
// hangs is killed and reaped, one that crashed is noticed; the next request starts a new one.

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "core/channel.hpp"
#include "core/clock.hpp"
#include "core/result.hpp"
#include "platform/context_menus.hpp"
#include "platform/processes.hpp"
#include "shellmenu/protocol.hpp"

namespace orivane::shellmenu {

inline constexpr std::string_view timeout_text = "系统右键选项没有响应，已跳过";
inline constexpr std::string_view crash_text = "读取系统右键选项时出错，已跳过";
inline constexpr std::string_view timeout_log = "shellmenu: 系统右键菜单超时，已结束宿主进程";
inline constexpr std::string_view crash_log = "shellmenu: 宿主进程意外退出（可能是某个右键扩展崩溃）";

// How long each request may take, the wait for an earlier request's end included.
constexpr auto items_timeout = std::chrono::milliseconds(1500);
constexpr auto invoke_timeout = std::chrono::seconds(10);
// A native menu waits for the user, but not for ever: past this the host counts as hung.
constexpr auto native_timeout = std::chrono::minutes(2);
// A host started for the request also has to load before it can answer; that is not the handlers' time.
constexpr auto host_start_allowance = std::chrono::seconds(3);

class ShellMenuClient {
 public:
  // `icon_folder`: where the host writes menu pictures (the data directory's "menu-icons").
  ShellMenuClient(platform::Processes& processes, platform::ContextMenus& menus, std::string icon_folder,
                  const core::Clock& clock = core::system_clock());
  ~ShellMenuClient();
  ShellMenuClient(const ShellMenuClient&) = delete;
  ShellMenuClient& operator=(const ShellMenuClient&) = delete;

  // A reply with ok true, or the text to show.
  core::Result<Response> request(const Request& request, std::chrono::milliseconds timeout);

  // The running host's process id, none when there is none (for tests and the benchmark).
  std::optional<std::uint32_t> host_process_id();

 private:
  struct Host;
  enum class Attempt { answered, ended_idle };

  // Starts a host unless one runs; true when it started one.
  core::Result<bool> ensure_host();
  // One exchange with the host; `ended_idle` when it had already ended by itself and may be replaced.
  core::Result<Attempt> exchange(const std::string& line, core::SteadyTime deadline, core::Result<Response>& reply);
  void drop_host(bool kill);
  bool lock_until(core::SteadyTime deadline);
  void unlock();

  platform::Processes& m_processes;
  platform::ContextMenus& m_menus;
  std::string m_icon_folder;
  const core::Clock& m_clock;
  // One exchange at a time; a waiter gives up at its own deadline, so it is a flag under a clock wait.
  std::mutex m_state_lock;
  std::condition_variable_any m_released;
  bool m_busy = false;
  std::unique_ptr<Host> m_host;
};

}  // namespace orivane::shellmenu
