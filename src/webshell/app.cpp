/*
 * Ties the main loop, the blocking pool, the windows and the page server into one life cycle:
 * start opens the server, run drives the loop, and end_blocking_work winds the pool down
 * afterwards. Page commands arrive from the server in handle_invocation, and events go back
 * through the main loop, to which other threads hand their work. An exit is decided on that loop,
 * which then stops at once or after the pages' goodbye. The pool's tasks register under a lock, so
 * the end can tell which are still running.
 */
#include "webshell/app.hpp"

#include <boost/asio/dispatch.hpp>
#include <boost/asio/executor_work_guard.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/steady_timer.hpp>
#include <iostream>

#include "webshell/bridge/protocol.hpp"
#include "webshell/bridge/url.hpp"

namespace orivane::webshell {
namespace asio = boost::asio;

namespace {

// How long the end waits at most for the pages to answer the close that tells them the program has ended.
constexpr auto page_goodbye_limit = std::chrono::seconds(2);

}  // namespace

Application::Application(ShellOptions options)
    : m_options(std::move(options)),
      m_page_host(std::make_shared<LoopbackPageHost>([this](const std::string& line) { announce(line); })),
      m_blocking_pool(m_options.blocking_threads),
      m_windows(
          m_main_loop,
          {[this](const WindowState& window) { m_page_host->opened(window, page_address(window.options.label())); },
           [this](const WindowState& window) { m_page_host->changed(window); },
           [this](const std::string& label, bool active) { m_page_host->set_webview_active(label, active); },
           [this](const std::string& label, std::size_t remaining) {
             // The callbacks read m_page_host when they are called, so a host set after
             // construction receives these calls.
             m_server.disconnect(label);
             m_page_host->closed(label);
             if (remaining == 0) request_exit(std::nullopt);
           },
           [this](const WindowState& window) { m_page_host->followed_system(window); }}),
      m_notify_icon(m_main_loop, m_options.notify_icons),
      m_dialogs(m_options.file_dialogs, [this](const std::string& label) { return m_page_host->window_of(label); }),
      m_autostart(m_options.autostart_arguments, m_options.logon_start),
      m_local_files(m_options.local_file_roots),
      m_server(m_main_loop,
               {[this](std::string_view label) { return m_windows.get(label).has_value(); },
                [this](Invocation invocation) { handle_invocation(std::move(invocation)); },
                [this](const bridge::Request& request, const bridge::Target& target) { return route(request, target); },
                [this](std::string_view label) {
                  // The handler is set after construction, so it is looked up at each call and may
                  // be empty.
                  if (m_page_link_handler) m_page_link_handler(*this, label);
                }}) {}

Application::~Application() {
  stop_blocking_pool();
  // The join comes before any member is destroyed, because tasks on the pool use this object.
  m_blocking_pool.join();
}

void Application::stop_blocking_pool() {
  {
    std::lock_guard guard(m_under_way_lock);
    // Set before the pool stops, so a task already picked up by a thread but not yet registered
    // sees the flag and returns without starting.
    m_pool_ending = true;
  }
  // A command waiting for a dialog would hold the pool forever; unanswered dialogs count as cancelled.
  m_dialogs.cancel_all();
  m_blocking_pool.stop();
}

bool Application::blocking_work_ended() {
  std::lock_guard guard(m_under_way_lock);
  return m_under_way.empty();
}

std::vector<std::string> Application::end_blocking_work(std::chrono::steady_clock::duration limit) {
  stop_blocking_pool();
  // A task under way may wait for the main loop (a window it builds), which runs again until the last task ends or
  // the limit passes; a stop left from the exit (the pages' goodbye) may end a run early, so it runs until then.
  const auto timed_out = std::make_shared<bool>(false);
  asio::steady_timer deadline(m_main_loop, limit);
  // The flag is shared because cancelling only queues this handler with an error; it can still sit
  // in the loop after the function has returned.
  deadline.async_wait([this, timed_out](boost::system::error_code error) {
    if (error) return;
    *timed_out = true;
    m_main_loop.stop();
  });
  auto work = asio::make_work_guard(m_main_loop);
  // If the last task ends between this check and run(), the stop it posts is still queued and ends
  // that run, so the wakeup is not lost.
  while (!*timed_out && !blocking_work_ended()) {
    // A stopped io_context returns from run() at once until it is restarted.
    m_main_loop.restart();
    m_main_loop.run();
  }
  deadline.cancel();
  // Asked again rather than judged by the flag, as the last task may have ended just as the time
  // ran out. With nothing under way, the join has no long work to wait for.
  if (blocking_work_ended()) {
    m_blocking_pool.join();
    return {};
  }
  // The remaining tasks still erase their names from pool threads, so the copy is made under the
  // lock. Two tasks of one name are listed twice.
  std::lock_guard guard(m_under_way_lock);
  return {m_under_way.begin(), m_under_way.end()};
}

core::Result<void> Application::start() {
  if (auto started = m_server.start(m_options.serve_again); !started) return started;
  if (const auto taken = m_server.port_taken()) {
    announce("orivane: port " + std::to_string(*taken) + " is taken; serving on port " +
             std::to_string(m_server.policy().port) + ", so pages left open must be opened again at the new addresses");
  }
  announce("orivane: control " + control_address());
  return core::ok();
}

int Application::run(RunEventHandler on_run_event) {
  m_on_run_event = std::move(on_run_event);
  // Without this guard run() would return as soon as nothing was queued; with it the loop lasts
  // until stop().
  auto work = asio::make_work_guard(m_main_loop);
  m_main_loop.run();
  const int code = m_exit_code.value_or(0);
  // The handler's answer is ignored here: this event can no longer prevent the end.
  if (m_on_run_event) m_on_run_event(*this, {RunEventKind::exit, code});
  return code;
}

void Application::exit(int code) { request_exit(code); }

void Application::request_exit(std::optional<int> code) {
  asio::dispatch(m_main_loop, [this, code] {
    // Asked before any state changes, so a prevented exit leaves the server and the loop running
    // and no exit code stored.
    if (m_on_run_event && m_on_run_event(*this, {RunEventKind::exit_requested, code}) == ExitDecision::prevent) return;
    m_exit_code = code.value_or(0);
    if (!m_page_host->pages_outlive_program()) {
      m_server.stop(bridge::Goodbye::going_away);
      m_main_loop.stop();
      return;
    }
    // The loop runs on until every page has heard that the program ends, so that none takes the lost connection
    // for a short one and keeps trying; a page that does not answer the close holds the end up for a moment only.
    auto deadline = std::make_shared<asio::steady_timer>(m_main_loop, page_goodbye_limit);
    // The handler holds the timer, which would otherwise be destroyed, and its wait cancelled,
    // when this function returns.
    deadline->async_wait([this, deadline](boost::system::error_code) { m_main_loop.stop(); });
    // Whichever comes first ends the loop, and the timer is not cancelled. If the pages answer
    // after 0.1 seconds, it still falls due at 2 seconds and can stop a later run, which is why
    // end_blocking_work loops.
    m_server.stop(m_address_kept ? bridge::Goodbye::program_ended_address_kept : bridge::Goodbye::program_ended,
                  [this] { m_main_loop.stop(); });
  });
}

void Application::on_main_loop(std::function<void()> work) { asio::dispatch(m_main_loop, std::move(work)); }

void Application::spawn_blocking(std::string name, std::function<void()> work) {
  asio::post(m_blocking_pool, [this, name = std::move(name), work = std::move(work)] {
    // Erasing by iterator removes this task's entry alone; erasing by name would also drop other
    // running tasks of the same name.
    std::multiset<std::string>::iterator mine;
    {
      std::lock_guard guard(m_under_way_lock);
      // The check and the insert share one lock, so an ending pool either sees the task registered
      // or keeps it from starting.
      if (m_pool_ending) return;
      mine = m_under_way.insert(name);
    }
    work();
    bool last = false;
    {
      std::lock_guard guard(m_under_way_lock);
      m_under_way.erase(mine);
      // The set also runs empty in normal use, so the main loop may be stopped only once the pool
      // is ending.
      last = m_pool_ending && m_under_way.empty();
    }
    // The end waits on the main loop for the last task under way.
    if (last) asio::post(m_main_loop, [this] { m_main_loop.stop(); });
  });
}

void Application::emit_all(std::string_view event, boost::json::value payload) {
  emit_filter([](std::string_view) { return true; }, event, std::move(payload));
}

void Application::emit_to(std::string_view label, std::string_view event, boost::json::value payload) {
  // The label is copied because the filter may run later on the main loop, when the caller's text
  // is gone.
  emit_filter([label = std::string(label)](std::string_view other) { return other == label; }, event,
              std::move(payload));
}

void Application::emit_filter(bridge::LabelFilter to, std::string_view event, boost::json::value payload) {
  send_later(std::move(to), bridge::write_event(event, payload));
}

void Application::emit_all_json(std::string_view event, std::string_view payload_json) {
  // Name and message are built in the capture, on the caller's thread, so neither view has to
  // outlive this call.
  on_main_loop([this, name = std::string(event), message = bridge::write_event_json(event, payload_json)]() mutable {
    m_server.deliver_snapshot([](std::string_view) { return true; }, name, std::move(message));
  });
}

// The message is written on the caller's thread; the main loop only sends.
void Application::send_later(bridge::LabelFilter to, std::string message) {
  on_main_loop(
      [this, to = std::move(to), message = std::move(message)]() mutable { m_server.deliver(to, std::move(message)); });
}

void Application::set_invoke_handler(InvokeHandler handler) { m_invoke_handler = std::move(handler); }

void Application::handle_invocation(Invocation invocation) {
  // The first handler to return true ends the search. One that returns false must leave the
  // invocation whole, as the next handler and the rejection still use its command and resolver.
  if (handle_window_operation(invocation)) return;
  if (m_window_operation_handler && m_window_operation_handler(*this, invocation)) return;
  if (m_invoke_handler && m_invoke_handler(*this, invocation)) return;
  invocation.resolver.reject("Command " + invocation.command + " not found");
}

void Application::request_close(std::string label) {
  on_main_loop([this, label = std::move(label)] {
    if (m_close_request_handler) {
      m_close_request_handler(*this, label);
    } else {
      m_windows.apply(label, WindowOp::close);
    }
  });
}

// The page's own window operations, named "window:<operation>"; they act on the calling window.
bool Application::handle_window_operation(Invocation& invocation) {
  static const std::map<std::string_view, WindowOp> operations{
      {"window:show", WindowOp::show},         {"window:hide", WindowOp::hide},
      {"window:minimize", WindowOp::minimise}, {"window:unminimize", WindowOp::unminimise},
      {"window:focus", WindowOp::focus},       {"window:close", WindowOp::close}};
  // Handled apart from the table because it goes to the page host, not to the window registry.
  if (invocation.command == "window:begin-move") {
    m_page_host->begin_move(invocation.window_label);
    invocation.resolver.resolve(nullptr);
    return true;
  }
  const auto found = operations.find(invocation.command);
  // A `window:` name that is not in the table falls through to the handlers asked next.
  if (found == operations.end()) return false;
  m_windows.apply(invocation.window_label, found->second);
  invocation.resolver.resolve(nullptr);
  return true;
}

std::string Application::page_address(std::string_view label) const {
  const auto& policy = m_server.policy();
  // The label is encoded so that its characters cannot break the query: `a&b` becomes `a%26b`
  // instead of starting a new parameter.
  return policy.origin() + "/index.html?label=" + bridge::percent_encode(label) + "&token=" + policy.token;
}

std::string Application::control_address() const {
  const auto& policy = m_server.policy();
  return policy.origin() + "/shell/?token=" + policy.token;
}

void Application::announce(const std::string& line) const {
  if (m_options.announce) {
    m_options.announce(line);
  } else {
    // std::endl flushes, so a program reading the output through a pipe gets each address at once.
    std::cout << line << std::endl;
  }
}

}  // namespace orivane::webshell
