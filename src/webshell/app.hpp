#pragma once
// The webview application shell: the main loop (an Asio io_context run by the main thread), the blocking
// pool for slow work, the windows by label, events to the pages, the command channel from them, run
// events with exit prevention, and the shell services (tray, dialogs, start at logon).
// The pages are served by the page bridge (bridge/server.hpp); each window's address is announced so
// that a person or a test can open it in a browser:
//   orivane: page <label> <address>      when a window is created
//   orivane: page-closed <label>         when it is closed
//   orivane: control <address>           the shell's own page (tray, dialogs, windows), at start
// This module knows nothing of the program's features: the desktop application registers its command
// handler, builds its windows and reacts to run events.

#include <boost/asio/io_context.hpp>
#include <boost/asio/thread_pool.hpp>
#include <boost/json/value.hpp>
#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "core/result.hpp"
#include "webshell/bridge/server.hpp"
#include "webshell/control_page.hpp"
#include "webshell/invocation.hpp"
#include "webshell/local_files.hpp"
#include "webshell/page_host.hpp"
#include "webshell/services/autostart.hpp"
#include "webshell/services/dialogs.hpp"
#include "webshell/services/notify_icon.hpp"
#include "webshell/windows.hpp"

namespace orivane::webshell {

enum class RunEventKind {
  exit_requested,  // with a code: an explicit exit; without: the last window was closed
  exit,            // the main loop is ending
};

struct RunEvent {
  RunEventKind kind = RunEventKind::exit_requested;
  std::optional<int> code;
};

enum class ExitDecision { proceed, prevent };

class Application;
using RunEventHandler = std::function<ExitDecision(Application&, const RunEvent&)>;
// Takes the invocation (moving it out) and returns true when it knows the command; otherwise the shell
// rejects the call with "Command {name} not found".
using InvokeHandler = std::function<bool(Application&, Invocation&)>;

struct ShellOptions {
  std::vector<std::filesystem::path> local_file_roots;
  std::vector<std::string> autostart_arguments;
  // Where start at logon lives; kept in memory when none.
  std::shared_ptr<platform::LogonStart> logon_start;
  // The system's notification icons and file dialogs; a stand-in user serves the tray and answers when none.
  platform::NotifyIcons* notify_icons = nullptr;
  platform::FileDialogs* file_dialogs = nullptr;
  std::size_t blocking_threads = 4;
  // Turns the path a page asks the local-file scheme for (the program's own path text) into a host path;
  // without it the path is taken as a host path.
  std::function<core::Result<std::string>(std::string_view path)> local_path_to_host;
  // Where address lines go; standard output when empty.
  std::function<void(std::string_view line)> announce;
  // The port and token of an earlier run to serve on again (a kept test run), so that its open pages reconnect.
  std::optional<bridge::ServeAgain> serve_again;
};

class Application {
 public:
  explicit Application(ShellOptions options = {});
  ~Application();
  Application(const Application&) = delete;
  Application& operator=(const Application&) = delete;

  // Opens the page bridge and announces the control page.
  core::Result<void> start();
  // Runs the main loop on the calling thread until an exit goes through; returns the exit code.
  int run(RunEventHandler on_run_event);
  // Requests an exit with a code (any thread); the run-event handler may prevent it.
  void exit(int code);
  // After `run` returned, on its thread: ends the blocking pool before the process ends. Open dialogs are answered
  // as cancelled, tasks not yet started never start, and those under way are waited for at most `limit`, the main
  // loop running for them meanwhile. Gives the names of the tasks still under way then, whose threads cannot be
  // joined (none when the pool was joined).
  std::vector<std::string> end_blocking_work(std::chrono::steady_clock::duration limit);

  boost::asio::io_context& main_loop() { return m_main_loop; }
  boost::asio::thread_pool& blocking_pool() { return m_blocking_pool; }
  // Runs work on the main loop: at once when called there, otherwise queued.
  void on_main_loop(std::function<void()> work);
  // Runs work on the blocking pool; `name` (a command's) says what still ran should the end give up waiting.
  void spawn_blocking(std::string name, std::function<void()> work);

  WindowRegistry& windows() { return m_windows; }
  NotifyIconService& notify_icon() { return m_notify_icon; }
  Dialogs& dialogs() { return m_dialogs; }
  Autostart& autostart() { return m_autostart; }
  LocalFileScope& local_files() { return m_local_files; }

  // Events to pages, from any thread. A page that is not connected misses the event.
  void emit_all(std::string_view event, boost::json::value payload);
  void emit_to(std::string_view label, std::string_view event, boost::json::value payload);
  void emit_filter(bridge::LabelFilter to, std::string_view event, boost::json::value payload);
  // A snapshot to every window (a whole state the page takes in place of its own), with the payload already
  // written as JSON text by this program (never text from outside). A page is sent only the newest one not yet
  // written to it, after the replies and events waiting for it.
  void emit_all_json(std::string_view event, std::string_view payload_json);

  // Where pages are shown from now on; the loopback host (addresses announced for a browser) until then. Set
  // before the first window is made.
  void set_page_host(std::shared_ptr<PageHost> host) { m_page_host = std::move(host); }
  PageHost& page_host() { return *m_page_host; }

  void set_invoke_handler(InvokeHandler handler);
  // Adds a panel's routes to the control page (any thread).
  void add_control_panel(ControlPanel panel);
  // Window operations ("window:…") the shell leaves to the desktop's window layer, which knows the windows'
  // physical geometry: asked after the shell's own operations, before the command table. Set before run.
  void set_window_operation_handler(InvokeHandler handler) { m_window_operation_handler = std::move(handler); }
  // Decides what a request of the system to close a window (Alt+F4 on it) does; told on the main loop. Without a
  // handler the window closes as its page's close button closes it. Set before run.
  void set_close_request_handler(std::function<void(Application&, std::string_view label)> handler) {
    m_close_request_handler = std::move(handler);
  }
  // The system asked to close the label's window (any thread).
  void request_close(std::string label);
  // Told on the main loop whenever a page connects (a load or a reload) or its connection ends. Set before run.
  void set_page_link_handler(std::function<void(Application&, std::string_view label)> handler) {
    m_page_link_handler = std::move(handler);
  }

  std::string page_address(std::string_view label) const;
  std::string control_address() const;
  const bridge::AccessPolicy& bridge_policy() const { return m_server.policy(); }
  // Before `run`: the next start serves on this run's address again (a kept test run), so an end in order tells the
  // pages to wait for it rather than to open a new address.
  void keep_address_for_next_start() { m_address_kept = true; }

 private:
  void send_later(bridge::LabelFilter to, std::string message);
  void handle_invocation(Invocation invocation);
  bool handle_window_operation(Invocation& invocation);
  void request_exit(std::optional<int> code);
  void stop_blocking_pool();
  bool blocking_work_ended();
  bridge::Response route(const bridge::Request& request, const bridge::Target& target);
  bridge::Response route_control(const bridge::Request& request, const bridge::Target& target);
  bridge::Response route_control_panels(const bridge::Request& request, const bridge::Target& target, bool post);
  bridge::Response route_local_file(const bridge::Request& request, const bridge::Target& target);
  void announce(const std::string& line) const;

  ShellOptions m_options;
  std::shared_ptr<PageHost> m_page_host;
  boost::asio::io_context m_main_loop;
  boost::asio::thread_pool m_blocking_pool;
  // The names of the pool's tasks under way; once ending, a task not yet under way never starts.
  std::mutex m_under_way_lock;
  std::multiset<std::string> m_under_way;
  bool m_pool_ending = false;
  bool m_address_kept = false;
  WindowRegistry m_windows;
  NotifyIconService m_notify_icon;
  Dialogs m_dialogs;
  Autostart m_autostart;
  LocalFileScope m_local_files;
  bridge::Server m_server;
  InvokeHandler m_invoke_handler;
  InvokeHandler m_window_operation_handler;
  std::function<void(Application&, std::string_view label)> m_page_link_handler;
  std::function<void(Application&, std::string_view label)> m_close_request_handler;
  RunEventHandler m_on_run_event;
  std::optional<int> m_exit_code;
  std::mutex m_panels_lock;
  std::vector<ControlPanel> m_control_panels;
};

}  // namespace orivane::webshell
