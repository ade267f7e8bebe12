#include "platform/sim/sim_processes.hpp"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>

#include "core/json/find_keyed.hpp"
#include "core/lines.hpp"
#include "platform/sim/drive_table.hpp"
#include "platform/sim/end_request.hpp"
#include "platform/sim/host_error.hpp"
#include "platform/sim/host_file_lock.hpp"
#include "platform/sim/host_io.hpp"
#include "platform/types.hpp"

extern char** environ;

namespace orivane::platform::sim {
namespace {

int open_pidfd(pid_t pid) { return static_cast<int>(::syscall(SYS_pidfd_open, pid, 0)); }

int exit_code(int status) {
  if (WIFEXITED(status)) return WEXITSTATUS(status);
  if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
  return -1;
}

// True when the descriptor became readable within the time-out (none: wait as long as it takes).
bool wait_readable(int fd, std::optional<std::chrono::milliseconds> timeout) {
  const auto deadline = timeout ? std::chrono::steady_clock::now() + *timeout : std::chrono::steady_clock::time_point{};
  for (;;) {
    int wait_ms = -1;
    if (timeout) {
      const auto left =
          std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
      wait_ms = static_cast<int>(std::max<std::int64_t>(0, left.count()));
    }
    pollfd fds{fd, POLLIN, 0};
    const int ready = ::poll(&fds, 1, wait_ms);
    if (ready > 0) return true;
    if (ready == 0) return false;
    if (errno != EINTR) return false;
  }
}

class Spawn {
 public:
  Spawn() {
    ::posix_spawn_file_actions_init(&m_actions);
    ::posix_spawnattr_init(&m_attributes);
    // The child starts with the default signal handling, whatever this process ignores.
    sigset_t defaults;
    ::sigemptyset(&defaults);
    ::sigaddset(&defaults, SIGPIPE);
    ::posix_spawnattr_setsigdefault(&m_attributes, &defaults);
    add_flags(POSIX_SPAWN_SETSIGDEF);
  }
  void add_flags(short flags) {
    m_flags = static_cast<short>(m_flags | flags);
    ::posix_spawnattr_setflags(&m_attributes, m_flags);
  }
  ~Spawn() {
    ::posix_spawn_file_actions_destroy(&m_actions);
    ::posix_spawnattr_destroy(&m_attributes);
  }
  Spawn(const Spawn&) = delete;
  Spawn& operator=(const Spawn&) = delete;

  posix_spawn_file_actions_t* actions() { return &m_actions; }

  core::Result<pid_t> run(const std::string& program, const std::vector<std::string>& args,
                          const std::vector<std::string>& environment) {
    std::vector<char*> argv{const_cast<char*>(program.c_str())};
    for (const auto& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    std::vector<char*> envp;
    for (const auto& entry : environment) envp.push_back(const_cast<char*>(entry.c_str()));
    envp.push_back(nullptr);
    // Descriptors opened without close-on-exec stay ours alone: a library's, or the page bridge's listening socket
    // (Asio opens it so), which a child would otherwise hold on to after we end, keeping the port from a restart.
    ::posix_spawn_file_actions_addclosefrom_np(&m_actions, 3);
    pid_t pid = 0;
    const int failed = ::posix_spawn(&pid, program.c_str(), &m_actions, &m_attributes, argv.data(), envp.data());
    if (failed != 0) return host_error(failed);
    return pid;
  }

 private:
  posix_spawn_file_actions_t m_actions{};
  posix_spawnattr_t m_attributes{};
  short m_flags = 0;
};

// This process's environment with the world's folder set, so that every process of a run shares one world.
std::vector<std::string> child_environment(const World& world) {
  const std::string key = "ORIVANE_SIM_ROOT=";
  std::vector<std::string> out;
  for (char** entry = environ; *entry != nullptr; ++entry) {
    if (std::string_view(*entry).starts_with(key)) continue;
    out.emplace_back(*entry);
  }
  out.push_back(key + world.root().string());
  return out;
}

// The lines read from a pipe, kept between calls so that a read that timed out loses nothing.
class PipeLines {
 public:
  explicit PipeLines(int fd) : m_fd(fd) {}
  ~PipeLines() {
    if (m_fd >= 0) ::close(m_fd);
  }
  PipeLines(const PipeLines&) = delete;
  PipeLines& operator=(const PipeLines&) = delete;

  core::Result<std::optional<std::string>> read_line(std::optional<std::chrono::milliseconds> timeout) {
    const auto deadline =
        timeout ? std::chrono::steady_clock::now() + *timeout : std::chrono::steady_clock::time_point{};
    for (;;) {
      if (auto line = core::take_line(m_buffer)) return line;
      if (m_fd < 0) return core::take_rest(m_buffer);
      std::optional<std::chrono::milliseconds> left;
      if (timeout) {
        left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left->count() < 0) left = std::chrono::milliseconds(0);
      }
      if (!wait_readable(m_fd, left)) return make_error(error_code::timeout, "no line from the child in time");
      char chunk[4096];
      const ssize_t got = ::read(m_fd, chunk, sizeof chunk);
      if (got < 0) {
        if (errno == EINTR) continue;
        return last_host_error();
      }
      if (got == 0) {
        ::close(m_fd);
        m_fd = -1;
        continue;
      }
      m_buffer.append(chunk, static_cast<std::size_t>(got));
    }
  }

 private:
  int m_fd;
  std::string m_buffer;
};

class SimChildProcess final : public ChildProcess {
 public:
  SimChildProcess(pid_t pid, int pidfd, int input, int output, std::shared_ptr<Reaper> reaper)
      : m_pid(pid), m_pidfd(pidfd), m_input(input), m_output(output), m_reaper(std::move(reaper)) {}

  ~SimChildProcess() override {
    close_input();
    if (m_exit) {
      ::close(m_pidfd);
    } else if (::waitpid(m_pid, nullptr, WNOHANG) != 0) {
      ::close(m_pidfd);
    } else {
      m_reaper->adopt(m_pid, m_pidfd);
    }
  }

  std::uint32_t id() const override { return static_cast<std::uint32_t>(m_pid); }

  core::Result<void> write_line(std::string_view line) override {
    if (m_input < 0) return host_error(EPIPE);
    std::string text(line);
    text.push_back('\n');
    return write_all(m_input, text);
  }

  core::Result<std::optional<std::string>> read_line(std::optional<std::chrono::milliseconds> timeout) override {
    return m_output.read_line(timeout);
  }

  void close_input() override {
    if (m_input >= 0) ::close(m_input);
    m_input = -1;
  }

  std::optional<int> poll_exit() override {
    if (m_exit) return m_exit;
    int status = 0;
    if (::waitpid(m_pid, &status, WNOHANG) == m_pid) m_exit = exit_code(status);
    return m_exit;
  }

  std::optional<int> wait_exit(std::chrono::milliseconds timeout) override {
    if (m_exit) return m_exit;
    wait_readable(m_pidfd, timeout);
    return poll_exit();
  }

  void kill() override {
    if (m_exit) return;
    // Through the process descriptor, so a reused process id is never hit.
    ::syscall(SYS_pidfd_send_signal, m_pidfd, SIGKILL, nullptr, 0);
    int status = 0;
    while (::waitpid(m_pid, &status, 0) < 0 && errno == EINTR) {
    }
    m_exit = exit_code(status);
  }

 private:
  pid_t m_pid;
  int m_pidfd;
  int m_input;
  PipeLines m_output;
  std::shared_ptr<Reaper> m_reaper;
  std::optional<int> m_exit;
};

class SimProcessWatch final : public ProcessWatch {
 public:
  explicit SimProcessWatch(int pidfd) : m_pidfd(pidfd) {}
  ~SimProcessWatch() override { ::close(m_pidfd); }
  bool wait_exit(std::optional<std::chrono::milliseconds> timeout) override { return wait_readable(m_pidfd, timeout); }

 private:
  int m_pidfd;
};

class SimDetachedProcess final : public DetachedProcess {
 public:
  SimDetachedProcess(pid_t pid, int pidfd, int output, std::shared_ptr<Reaper> reaper)
      : m_pid(pid), m_pidfd(pidfd), m_output(output), m_reaper(std::move(reaper)) {}
  ~SimDetachedProcess() override {
    if (m_ended) {
      ::close(m_pidfd);
    } else {
      m_reaper->adopt(m_pid, m_pidfd);
    }
  }
  std::uint32_t id() const override { return static_cast<std::uint32_t>(m_pid); }
  core::Result<bool> has_ended() override {
    if (m_ended) return true;
    const pid_t reaped = ::waitpid(m_pid, nullptr, WNOHANG);
    if (reaped < 0) return last_host_error();
    m_ended = reaped == m_pid;
    return m_ended;
  }
  core::Result<std::optional<std::string>> read_line(std::chrono::milliseconds timeout) override {
    return m_output.read_line(timeout);
  }

 private:
  pid_t m_pid;
  int m_pidfd;
  PipeLines m_output;
  std::shared_ptr<Reaper> m_reaper;
  bool m_ended = false;
};

}  // namespace

SimProcesses::SimProcesses(std::shared_ptr<World> world, std::string self_executable)
    : m_world(std::move(world)), m_self_executable(std::move(self_executable)) {}

std::string SimProcesses::own_executable_path() { return windows_path_from_outside(m_self_executable); }

std::uint32_t SimProcesses::own_process_id() { return static_cast<std::uint32_t>(::getpid()); }

// World "processes": {"<pid>": "C:\\...\\app.exe", or null for one whose path cannot be read}; a process the
// world does not list is a real one, read through its /proc exe link (seen on drive Z:, as outside paths are).
std::optional<std::string> SimProcesses::process_image_path(std::uint32_t id) {
  const auto entries = m_world->entries();
  if (const auto* path = core::json::find_keyed(entries->processes, std::to_string(id))) {
    return *path && !(*path)->empty() ? *path : std::nullopt;
  }
  if (id == 0) return std::nullopt;
  char buffer[4096];
  const std::string link = "/proc/" + std::to_string(id) + "/exe";
  const ssize_t length = ::readlink(link.c_str(), buffer, sizeof buffer);
  if (length <= 0 || static_cast<std::size_t>(length) == sizeof buffer) return std::nullopt;
  return windows_path_from_outside(std::string_view(buffer, static_cast<std::size_t>(length)));
}

core::Result<std::unique_ptr<ChildProcess>> SimProcesses::spawn_self(const std::vector<std::string>& args) {
  int to_child[2];
  int from_child[2];
  if (::pipe2(to_child, O_CLOEXEC) != 0) return last_host_error();
  if (::pipe2(from_child, O_CLOEXEC) != 0) {
    const auto error = last_host_error();
    ::close(to_child[0]);
    ::close(to_child[1]);
    return error;
  }
  Spawn spawn;
  ::posix_spawn_file_actions_adddup2(spawn.actions(), to_child[0], 0);
  ::posix_spawn_file_actions_adddup2(spawn.actions(), from_child[1], 1);
  ::posix_spawn_file_actions_addopen(spawn.actions(), 2, "/dev/null", O_WRONLY, 0);
  auto pid = spawn.run(m_self_executable, args, child_environment(*m_world));
  ::close(to_child[0]);
  ::close(from_child[1]);
  if (!pid) {
    ::close(to_child[1]);
    ::close(from_child[0]);
    return pid.error();
  }
  const int pidfd = open_pidfd(*pid);
  if (pidfd < 0) {
    const auto error = last_host_error();
    ::close(to_child[1]);
    ::close(from_child[0]);
    ::waitpid(*pid, nullptr, 0);  // the child ends once its pipes are gone
    return error;
  }
  return std::unique_ptr<ChildProcess>(
      std::make_unique<SimChildProcess>(*pid, pidfd, to_child[1], from_child[0], m_reaper));
}

core::Result<void> SimProcesses::spawn_detached(const std::string& program, const std::vector<std::string>& args,
                                                const std::string& working_folder) {
  Spawn spawn;
  ::posix_spawn_file_actions_addopen(spawn.actions(), 0, "/dev/null", O_RDONLY, 0);
  if (!working_folder.empty()) ::posix_spawn_file_actions_addchdir_np(spawn.actions(), working_folder.c_str());
  auto pid = spawn.run(program, args, child_environment(*m_world));
  if (!pid) return pid.error();
  const int pidfd = open_pidfd(*pid);
  if (pidfd < 0) return last_host_error();
  m_reaper->adopt(*pid, pidfd);
  return core::ok();
}

core::Result<std::unique_ptr<DetachedProcess>> SimProcesses::start_detached_self(const std::vector<std::string>& args) {
  int from_child[2];
  if (::pipe2(from_child, O_CLOEXEC) != 0) return last_host_error();
  Spawn spawn;
  ::posix_spawn_file_actions_addopen(spawn.actions(), 0, "/dev/null", O_RDONLY, 0);
  ::posix_spawn_file_actions_adddup2(spawn.actions(), from_child[1], 1);
  ::posix_spawn_file_actions_addopen(spawn.actions(), 2, "/dev/null", O_WRONLY, 0);
  // Its own session: no terminal of ours and no process group a signal to ours would reach.
  spawn.add_flags(POSIX_SPAWN_SETSID);
  auto pid = spawn.run(m_self_executable, args, child_environment(*m_world));
  ::close(from_child[1]);
  if (!pid) {
    ::close(from_child[0]);
    return pid.error();
  }
  const int pidfd = open_pidfd(*pid);
  if (pidfd < 0) {
    const auto error = last_host_error();
    ::close(from_child[0]);
    return error;
  }
  return std::unique_ptr<DetachedProcess>(std::make_unique<SimDetachedProcess>(*pid, pidfd, from_child[0], m_reaper));
}

core::Result<std::unique_ptr<ProcessWatch>> SimProcesses::open_process(std::uint32_t id) {
  if (id == 0 || id > static_cast<std::uint32_t>(std::numeric_limits<pid_t>::max())) {
    return make_error(error_code::invalid_parameter, "no process " + std::to_string(id));
  }
  const int pidfd = open_pidfd(static_cast<pid_t>(id));
  if (pidfd < 0) return last_host_error();
  return std::unique_ptr<ProcessWatch>(std::make_unique<SimProcessWatch>(pidfd));
}

core::Result<std::unique_ptr<NamedMutex>> SimProcesses::try_lock_named_mutex(std::string_view name) {
  if (name.empty()) return make_error(error_code::invalid_name, "a named mutex needs a name");
  std::string file;
  for (const char c : name) file.push_back(c == '/' || c == '\\' || c == '\0' ? '_' : c);
  const auto folder = m_world->root() / "mutexes";
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  return hold_host_file<NamedMutex>(folder / (file + ".lock"),
                                    make_error(error_code::already_exists, "the mutex is held by another process"));
}

core::Result<std::unique_ptr<EndRequestWatch>> SimProcesses::watch_end_request(std::function<void()> on_end) {
  if (auto failure = m_world->injected_failure("processes.watch_end_request")) return *failure;
  return watch_end_signals(std::move(on_end));
}

}  // namespace orivane::platform::sim
