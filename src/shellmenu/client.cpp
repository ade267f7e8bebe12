#include "shellmenu/client.hpp"

#include "core/log.hpp"
#include "core/text.hpp"
#include "core/thread.hpp"

namespace orivane::shellmenu {
namespace {

// How long a host whose output ended gets to report its exit code.
constexpr auto exit_report_wait = std::chrono::seconds(2);

// Reads the host's output lines into the channel until the output ends or a line is not text; then the
// sender goes and the channel closes. Never joined: it ends with the host's output.
void read_replies(std::shared_ptr<platform::ChildProcess> child, core::Sender<std::string> replies) {
  for (;;) {
    auto line = child->read_line();
    if (!line || !*line || !core::is_valid_utf8(**line)) return;
    if (!replies.send(std::move(**line))) return;
  }
}

}  // namespace

struct ShellMenuClient::Host {
  std::shared_ptr<platform::ChildProcess> child;
  core::Receiver<std::string> replies;
};

ShellMenuClient::ShellMenuClient(platform::Processes& processes, platform::ContextMenus& menus, std::string icon_folder,
                                 const core::Clock& clock)
    : m_processes(processes), m_menus(menus), m_icon_folder(std::move(icon_folder)), m_clock(clock) {}

// The host ends by itself once its input closes.
ShellMenuClient::~ShellMenuClient() { drop_host(false); }

std::optional<std::uint32_t> ShellMenuClient::host_process_id() {
  std::lock_guard guard(m_state_lock);
  return m_host ? std::optional(m_host->child->id()) : std::nullopt;
}

bool ShellMenuClient::lock_until(core::SteadyTime deadline) {
  std::unique_lock lock(m_state_lock);
  while (m_busy) {
    if (m_clock.steady_now() >= deadline) return false;
    m_clock.wait_until(lock, m_released, deadline);
  }
  m_busy = true;
  return true;
}

void ShellMenuClient::unlock() {
  std::lock_guard guard(m_state_lock);
  m_busy = false;
  m_released.notify_all();
}

void ShellMenuClient::drop_host(bool kill) {
  std::unique_ptr<Host> host;
  {
    std::lock_guard guard(m_state_lock);
    host = std::move(m_host);
  }
  if (!host) return;
  host->child->close_input();
  if (kill) host->child->kill();
}

core::Result<bool> ShellMenuClient::ensure_host() {
  {
    std::lock_guard guard(m_state_lock);
    if (m_host && !m_host->child->poll_exit()) return false;
  }
  drop_host(false);
  auto child =
      m_processes.spawn_self({"--shell-menu-host", std::to_string(m_processes.own_process_id()), m_icon_folder});
  if (!child) return core::user_error("无法启动系统菜单进程：" + child.error().message);
  auto [sender, receiver] = core::unbounded_channel<std::string>(m_clock);
  auto host =
      std::make_unique<Host>(Host{std::shared_ptr<platform::ChildProcess>(std::move(*child)), std::move(receiver)});
  core::start_detached_reader("menu-replies", [child = host->child, sender = std::move(sender)]() mutable {
    read_replies(std::move(child), std::move(sender));
  });
  std::lock_guard guard(m_state_lock);
  m_host = std::move(host);
  return true;
}

core::Result<ShellMenuClient::Attempt> ShellMenuClient::exchange(const std::string& line, core::SteadyTime deadline,
                                                                 core::Result<Response>& reply) {
  const auto started = ensure_host();
  if (!started) return started.error();
  if (*started) deadline += host_start_allowance;
  Host& host = *m_host;
  // A reply nobody waited for (an earlier request that timed out on our side) is not this one's.
  while (host.replies.try_recv()) {
  }
  m_menus.allow_foreground(host.child->id());
  if (!host.child->write_line(line)) {
    const auto code = host.child->wait_exit(exit_report_wait);
    drop_host(true);
    if (code == 0) return Attempt::ended_idle;
    return core::user_error("系统菜单进程已退出，请再右键一次");
  }
  const auto now = m_clock.steady_now();
  auto received = host.replies.recv_for(deadline > now ? deadline - now : core::SteadyTime::duration::zero());
  switch (received.status) {
    case core::RecvStatus::received: {
      auto read = read_response(*received.value);
      if (!read) {
        reply = read.error();
      } else if (!read->ok) {
        reply = core::user_error(read->error);
      } else {
        reply = std::move(*read);
      }
      return Attempt::answered;
    }
    case core::RecvStatus::empty:
      drop_host(true);
      core::write_log(timeout_log);
      return core::user_error(std::string(timeout_text));
    case core::RecvStatus::closed:
      break;
  }
  // The output ended: a host that ran out of idle time just as the request came ended with 0 and is simply
  // replaced; any other end is a crash.
  const auto code = host.child->wait_exit(exit_report_wait);
  drop_host(true);
  if (code == 0) return Attempt::ended_idle;
  core::write_log(crash_log);
  return core::user_error(std::string(crash_text));
}

core::Result<Response> ShellMenuClient::request(const Request& request, std::chrono::milliseconds timeout) {
  const auto deadline = m_clock.steady_now() + timeout;
  if (!lock_until(deadline)) return core::user_error(std::string(timeout_text));
  const std::string line = write_request(request);
  core::Result<Response> reply = core::user_error(std::string(crash_text));
  for (int attempt = 0; attempt < 2; ++attempt) {
    const auto outcome = exchange(line, deadline, reply);
    if (!outcome) {
      reply = outcome.error();
      break;
    }
    if (*outcome == Attempt::answered) break;
  }
  unlock();
  return reply;
}

}  // namespace orivane::shellmenu
