#include "platform/win32/child_process.hpp"

#include <windows.h>

#include <array>
#include <atomic>

#include "core/lines.hpp"
#include "platform/types.hpp"
#include "platform/win32/command_line.hpp"
#include "platform/win32/handle.hpp"
#include "platform/win32/wide.hpp"

namespace orivane::platform::win32 {
namespace {

// The lines of a child's output, read from our overlapped end of a named pipe and kept between calls so that
// a read that timed out loses nothing.
class PipeLines {
 public:
  PipeLines(Handle pipe, std::uint32_t id)
      : m_pipe(std::move(pipe)), m_read_done(::CreateEventW(nullptr, TRUE, FALSE, nullptr)), m_id(id) {}
  PipeLines(const PipeLines&) = delete;
  PipeLines& operator=(const PipeLines&) = delete;
  ~PipeLines() {
    if (m_reading) {
      DWORD ignored = 0;
      ::CancelIoEx(m_pipe.get(), &m_overlapped);
      ::GetOverlappedResult(m_pipe.get(), &m_overlapped, &ignored, TRUE);
    }
  }

  core::Result<std::optional<std::string>> read_line(std::optional<std::chrono::milliseconds> timeout) {
    const auto deadline =
        timeout ? std::chrono::steady_clock::now() + *timeout : std::chrono::steady_clock::time_point::max();
    for (;;) {
      if (auto line = core::take_line(m_buffer)) return line;
      if (m_ended) return core::take_rest(m_buffer);
      if (auto started = start_read(); !started) return started.error();
      if (!m_reading) continue;
      DWORD wait = INFINITE;
      if (timeout) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        wait = static_cast<DWORD>(std::max<std::int64_t>(0, left.count()));
      }
      if (::WaitForSingleObject(m_read_done.get(), wait) == WAIT_TIMEOUT) {
        return core::Error{error_code::timeout, "no line from the child " + std::to_string(m_id) + " in time"};
      }
      if (auto finished = finish_read(); !finished) return finished.error();
    }
  }

 private:
  // Starts an overlapped read unless one is outstanding; a read that finds the writers gone marks the end.
  core::Result<void> start_read() {
    if (m_reading) return core::ok();
    ::ResetEvent(m_read_done.get());
    m_overlapped = OVERLAPPED{};
    m_overlapped.hEvent = m_read_done.get();
    if (::ReadFile(m_pipe.get(), m_chunk.data(), static_cast<DWORD>(m_chunk.size()), nullptr, &m_overlapped) ||
        ::GetLastError() == ERROR_IO_PENDING) {
      m_reading = true;
      return core::ok();
    }
    return read_failed(::GetLastError());
  }

  core::Result<void> finish_read() {
    DWORD read = 0;
    const BOOL done = ::GetOverlappedResult(m_pipe.get(), &m_overlapped, &read, FALSE);
    m_reading = false;
    if (!done) return read_failed(::GetLastError());
    m_buffer.append(m_chunk.data(), read);
    return core::ok();
  }

  core::Result<void> read_failed(DWORD code) {
    if (code == ERROR_BROKEN_PIPE || code == ERROR_PIPE_NOT_CONNECTED) {
      m_ended = true;
      return core::ok();
    }
    return error_from(code, "cannot read from the child " + std::to_string(m_id));
  }

  Handle m_pipe;
  Handle m_read_done;
  OVERLAPPED m_overlapped{};
  std::array<char, 4096> m_chunk{};
  std::string m_buffer;
  bool m_reading = false;
  bool m_ended = false;
  std::uint32_t m_id = 0;
};

struct ChildHandles {
  Handle process;
  Handle input;   // our writing end of the child's input
  Handle output;  // our overlapped reading end of the child's output
};

class Win32ChildProcess final : public ChildProcess {
 public:
  Win32ChildProcess(ChildHandles handles, std::uint32_t id)
      : m_process(std::move(handles.process)),
        m_input(std::move(handles.input)),
        m_output(std::move(handles.output), id),
        m_id(id) {}

  ~Win32ChildProcess() override { close_input(); }

  std::uint32_t id() const override { return m_id; }

  core::Result<void> write_line(std::string_view line) override {
    if (!m_input) return core::Error{error_code::broken_pipe, "the child's input is closed"};
    const std::string bytes = std::string(line) + "\n";
    std::size_t sent = 0;
    while (sent < bytes.size()) {
      DWORD written = 0;
      if (!::WriteFile(m_input.get(), bytes.data() + sent, static_cast<DWORD>(bytes.size() - sent), &written,
                       nullptr)) {
        return last_error("cannot write to the child " + std::to_string(m_id));
      }
      sent += written;
    }
    return core::ok();
  }

  core::Result<std::optional<std::string>> read_line(std::optional<std::chrono::milliseconds> timeout) override {
    return m_output.read_line(timeout);
  }

  void close_input() override { m_input.reset(); }

  std::optional<int> poll_exit() override { return wait_exit(std::chrono::milliseconds(0)); }

  void kill() override {
    // A child that already ended refuses to be terminated; waiting then only confirms its end.
    ::TerminateProcess(m_process.get(), 1);
    ::WaitForSingleObject(m_process.get(), INFINITE);
  }

  std::optional<int> wait_exit(std::chrono::milliseconds timeout) override {
    if (::WaitForSingleObject(m_process.get(), static_cast<DWORD>(timeout.count())) != WAIT_OBJECT_0) {
      return std::nullopt;
    }
    DWORD code = 0;
    if (!::GetExitCodeProcess(m_process.get(), &code)) return std::nullopt;
    return static_cast<int>(code);
  }

 private:
  Handle m_process;
  Handle m_input;
  PipeLines m_output;
  std::uint32_t m_id = 0;
};

class Win32DetachedProcess final : public DetachedProcess {
 public:
  Win32DetachedProcess(Handle process, Handle output, std::uint32_t id)
      : m_process(std::move(process)), m_output(std::move(output), id), m_id(id) {}
  std::uint32_t id() const override { return m_id; }
  core::Result<bool> has_ended() override {
    const DWORD wait = ::WaitForSingleObject(m_process.get(), 0);
    if (wait == WAIT_FAILED) return last_error("cannot ask whether the process ended");
    return wait == WAIT_OBJECT_0;
  }
  core::Result<std::optional<std::string>> read_line(std::chrono::milliseconds timeout) override {
    return m_output.read_line(timeout);
  }

 private:
  Handle m_process;
  PipeLines m_output;
  std::uint32_t m_id;
};

std::wstring unique_pipe_name() {
  static std::atomic<unsigned> counter{0};
  return L"\\\\.\\pipe\\orivane-child-" + std::to_wstring(::GetCurrentProcessId()) + L"-" + std::to_wstring(counter++);
}

class AttributeList {
 public:
  explicit AttributeList(std::array<HANDLE, 3>& inherited) {
    SIZE_T size = 0;
    ::InitializeProcThreadAttributeList(nullptr, 1, 0, &size);
    m_storage.resize(size);
    m_list = reinterpret_cast<LPPROC_THREAD_ATTRIBUTE_LIST>(m_storage.data());
    m_ready = ::InitializeProcThreadAttributeList(m_list, 1, 0, &size) &&
              ::UpdateProcThreadAttribute(m_list, 0, PROC_THREAD_ATTRIBUTE_HANDLE_LIST, inherited.data(),
                                          inherited.size() * sizeof(HANDLE), nullptr, nullptr);
  }
  AttributeList(const AttributeList&) = delete;
  AttributeList& operator=(const AttributeList&) = delete;
  ~AttributeList() {
    if (m_list != nullptr) ::DeleteProcThreadAttributeList(m_list);
  }
  bool ready() const { return m_ready; }
  LPPROC_THREAD_ATTRIBUTE_LIST get() const { return m_list; }

 private:
  std::vector<unsigned char> m_storage;
  LPPROC_THREAD_ATTRIBUTE_LIST m_list = nullptr;
  bool m_ready = false;
};

// Starts the program with `standard` (input, output, error) as its standard handles and the only ones it
// inherits. The array outlives the attribute list, which points into it.
core::Result<std::pair<Handle, std::uint32_t>> create_process(const std::string& program,
                                                              const std::vector<std::string>& args,
                                                              std::array<HANDLE, 3> standard, DWORD extra_flags) {
  AttributeList attributes(standard);
  if (!attributes.ready()) return last_error("cannot start " + program);
  STARTUPINFOEXW startup{};
  startup.StartupInfo.cb = sizeof startup;
  startup.StartupInfo.dwFlags = STARTF_USESTDHANDLES;
  startup.StartupInfo.hStdInput = standard[0];
  startup.StartupInfo.hStdOutput = standard[1];
  startup.StartupInfo.hStdError = standard[2];
  startup.lpAttributeList = attributes.get();

  const std::wstring executable = wide_path(program);
  std::vector<std::wstring> wide_args;
  for (const auto& arg : args) wide_args.push_back(wide(arg));
  std::wstring line = command_line(executable, wide_args);
  PROCESS_INFORMATION started{};
  if (!::CreateProcessW(executable.c_str(), line.data(), nullptr, nullptr, TRUE,
                        EXTENDED_STARTUPINFO_PRESENT | CREATE_NO_WINDOW | CREATE_UNICODE_ENVIRONMENT | extra_flags,
                        nullptr, nullptr, &startup.StartupInfo, &started)) {
    return last_error("cannot start " + program);
  }
  ::CloseHandle(started.hThread);
  return std::pair{Handle(started.hProcess), static_cast<std::uint32_t>(started.dwProcessId)};
}

// An inheritable handle on the null device.
Handle open_null_device(DWORD access) {
  SECURITY_ATTRIBUTES inheritable{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
  return Handle(::CreateFileW(L"NUL", access, FILE_SHARE_READ | FILE_SHARE_WRITE, &inheritable, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr));
}

struct OutputPipe {
  Handle ours;   // the overlapped reading end
  Handle child;  // the inheritable writing end, the child's standard output
};

// A named pipe rather than an anonymous one, so that our end can be read with a time-out.
core::Result<OutputPipe> make_output_pipe(const std::string& context) {
  SECURITY_ATTRIBUTES inheritable{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
  const std::wstring pipe_name = unique_pipe_name();
  OutputPipe pipe;
  pipe.ours.reset(
      ::CreateNamedPipeW(pipe_name.c_str(), PIPE_ACCESS_INBOUND | FILE_FLAG_OVERLAPPED | FILE_FLAG_FIRST_PIPE_INSTANCE,
                         PIPE_TYPE_BYTE | PIPE_WAIT | PIPE_REJECT_REMOTE_CLIENTS, 1, 0, 64 * 1024, 0, nullptr));
  if (!pipe.ours) return last_error(context);
  pipe.child.reset(
      ::CreateFileW(pipe_name.c_str(), GENERIC_WRITE, 0, &inheritable, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!pipe.child) return last_error(context);
  return pipe;
}

}  // namespace

core::Result<std::unique_ptr<ChildProcess>> start_child(const std::string& program,
                                                        const std::vector<std::string>& args) {
  const std::string context = "cannot start " + program;
  SECURITY_ATTRIBUTES inheritable{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};

  HANDLE input_read = nullptr;
  HANDLE input_write = nullptr;
  if (!::CreatePipe(&input_read, &input_write, &inheritable, 0)) return last_error(context);
  Handle child_input(input_read);
  ChildHandles ours;
  ours.input.reset(input_write);
  ::SetHandleInformation(ours.input.get(), HANDLE_FLAG_INHERIT, 0);

  auto output = make_output_pipe(context);
  if (!output) return output.error();
  ours.output = std::move(output->ours);
  Handle child_error = open_null_device(GENERIC_WRITE);
  if (!child_error) return last_error(context);

  auto started = create_process(program, args, {child_input.get(), output->child.get(), child_error.get()}, 0);
  if (!started) return started.error();
  ours.process = std::move(started->first);
  return std::unique_ptr<ChildProcess>(std::make_unique<Win32ChildProcess>(std::move(ours), started->second));
}

core::Result<std::unique_ptr<DetachedProcess>> start_detached(const std::string& program,
                                                              const std::vector<std::string>& args) {
  const std::string context = "cannot start " + program;
  auto output = make_output_pipe(context);
  if (!output) return output.error();
  Handle input = open_null_device(GENERIC_READ);
  Handle error = open_null_device(GENERIC_WRITE);
  if (!input || !error) return last_error(context);
  auto started =
      create_process(program, args, {input.get(), output->child.get(), error.get()}, CREATE_NEW_PROCESS_GROUP);
  if (!started) return started.error();
  return std::unique_ptr<DetachedProcess>(
      std::make_unique<Win32DetachedProcess>(std::move(started->first), std::move(output->ours), started->second));
}

}  // namespace orivane::platform::win32
