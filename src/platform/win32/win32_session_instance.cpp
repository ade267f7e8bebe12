// One instance per user and session on Windows. Both names carry the user's SID: the mutex lives in the session's
// own namespace ("Local\"), where another user started in it (run as) has names of his own; pipe names are
// machine-wide, so the pipe's name carries the session number too. A name can be guessed, so a later start
// writes to the pipe only after checking that the program serving it runs as the same user. The listener waits
// on its pipe and on a stop event together, so destroying the instance ends it at once.
#include <windows.h>

#include <optional>
#include <thread>

#include "platform/session_instance.hpp"
#include "platform/types.hpp"
#include "platform/win32/handle.hpp"
#include "platform/win32/session_instance_names.hpp"
#include "platform/win32/user_identity.hpp"
#include "platform/win32/wide.hpp"
#include "platform/win32/win32_processes.hpp"

namespace orivane::platform {
namespace {

using win32::Handle;
using win32::last_error;

constexpr DWORD message_limit = 64 * 1024;
constexpr DWORD pipe_wait_ms = 50;
constexpr int connect_attempts = 40;

// The process serving the pipe, when it is this user's: another user may have made a pipe of that name first.
std::optional<DWORD> own_user_server(HANDLE client) {
  ULONG server = 0;
  if (!::GetNamedPipeServerProcessId(client, &server) || !win32::runs_as_own_user(server)) return std::nullopt;
  return server;
}

class Win32SessionInstance final : public SessionInstance {
 public:
  Win32SessionInstance(std::unique_ptr<NamedMutex> mutex, Handle first_pipe, InstanceMessageHandler on_message)
      : m_mutex(std::move(mutex)),
        m_stop(::CreateEventW(nullptr, TRUE, FALSE, nullptr)),
        m_on_message(std::move(on_message)),
        m_listener([this, first = std::move(first_pipe)]() mutable { listen(std::move(first)); }) {}
  Win32SessionInstance(const Win32SessionInstance&) = delete;
  Win32SessionInstance& operator=(const Win32SessionInstance&) = delete;
  ~Win32SessionInstance() override {
    ::SetEvent(m_stop.get());
    m_listener.join();
  }

 private:
  // Waits for an overlapped call to finish or for the stop; false when stopped or failed. `more` tells that a
  // message read stopped short of its end.
  bool finish(HANDLE pipe, OVERLAPPED& pending, BOOL started, DWORD& transferred, bool& more) {
    if (!started && ::GetLastError() != ERROR_IO_PENDING && ::GetLastError() != ERROR_MORE_DATA) return false;
    const HANDLE waits[] = {m_stop.get(), pending.hEvent};
    if (::WaitForMultipleObjects(2, waits, FALSE, INFINITE) != WAIT_OBJECT_0 + 1) {
      ::CancelIoEx(pipe, &pending);
      ::GetOverlappedResult(pipe, &pending, &transferred, TRUE);
      return false;
    }
    const BOOL done = ::GetOverlappedResult(pipe, &pending, &transferred, FALSE);
    more = !done && ::GetLastError() == ERROR_MORE_DATA;
    return done || more;
  }

  // One message from a connected client, read in pieces when it is longer than one read.
  bool read_message(HANDLE pipe, OVERLAPPED& pending, std::string& message) {
    char buffer[4096];
    for (bool more = true; more;) {
      DWORD read = 0;
      more = false;
      ::ResetEvent(pending.hEvent);
      const BOOL started = ::ReadFile(pipe, buffer, sizeof buffer, nullptr, &pending);
      if (!finish(pipe, pending, started, read, more)) return false;
      message.append(buffer, read);
      if (message.size() > message_limit) return false;
    }
    return true;
  }

  void listen(Handle pipe) {
    const Handle event(::CreateEventW(nullptr, TRUE, FALSE, nullptr));
    while (pipe) {
      OVERLAPPED pending{};
      pending.hEvent = event.get();
      ::ResetEvent(event.get());
      DWORD ignored = 0;
      bool more = false;
      const BOOL started = ::ConnectNamedPipe(pipe.get(), &pending);
      // A client may connect before the wait begins: it is connected already, or has closed with its message left.
      const DWORD status = ::GetLastError();
      const bool connected = status == ERROR_PIPE_CONNECTED || status == ERROR_NO_DATA ||
                             finish(pipe.get(), pending, started, ignored, more);
      if (::WaitForSingleObject(m_stop.get(), 0) == WAIT_OBJECT_0) return;
      std::string message;
      if (connected && read_message(pipe.get(), pending, message)) m_on_message(std::move(message));
      ::DisconnectNamedPipe(pipe.get());
    }
  }

  std::unique_ptr<NamedMutex> m_mutex;
  Handle m_stop;
  InstanceMessageHandler m_on_message;
  std::thread m_listener;
};

}  // namespace

core::Result<std::unique_ptr<SessionInstance>> claim_session_instance(std::string_view name,
                                                                      InstanceMessageHandler on_message) {
  auto mutex = win32::take_named_mutex(win32::instance_mutex_name(name));
  if (!mutex && mutex.error().code == error_code::already_exists) return std::unique_ptr<SessionInstance>();
  // This user's mutex that this start may not open was made by an instance with more rights: one started as
  // administrator, whose objects a normal start can neither open nor write to.
  if (!mutex && mutex.error().code == error_code::access_denied) {
    return core::Error{error_code::access_denied,
                       "single instance: the running instance was started as administrator: " + mutex.error().message};
  }
  if (!mutex) return mutex.error();
  // The pipe exists before this returns, so a later start that finds the mutex taken finds the pipe soon after.
  const std::wstring pipe = win32::instance_pipe_name(name);
  Handle first(::CreateNamedPipeW(pipe.c_str(),
                                  PIPE_ACCESS_INBOUND | FILE_FLAG_OVERLAPPED | FILE_FLAG_FIRST_PIPE_INSTANCE,
                                  PIPE_TYPE_MESSAGE | PIPE_READMODE_MESSAGE | PIPE_WAIT | PIPE_REJECT_REMOTE_CLIENTS, 1,
                                  0, message_limit, 0, nullptr));
  if (!first) return last_error("single instance: pipe");
  return std::unique_ptr<SessionInstance>(
      std::make_unique<Win32SessionInstance>(std::move(*mutex), std::move(first), std::move(on_message)));
}

core::Result<void> send_to_session_instance(std::string_view name, std::string_view message) {
  const std::wstring pipe = win32::instance_pipe_name(name);
  DWORD failure = ERROR_FILE_NOT_FOUND;
  for (int attempt = 0; attempt < connect_attempts; ++attempt) {
    const Handle client(
        ::CreateFileW(pipe.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (client) {
      const auto server = own_user_server(client.get());
      if (!server) {
        return core::Error{error_code::access_denied,
                           "single instance: the pipe of the running instance belongs to another user"};
      }
      // This start may take the foreground (the person just started it); the first may only once it is let, and
      // the message makes it bring a window to the front. Refused, the window flashes in the taskbar instead.
      (void)::AllowSetForegroundWindow(*server);
      DWORD written = 0;
      // The flush returns once the first instance has read the message, so it is not lost with the closing handle.
      if (::WriteFile(client.get(), message.data(), static_cast<DWORD>(message.size()), &written, nullptr) &&
          ::FlushFileBuffers(client.get())) {
        return core::ok();
      }
      return last_error("single instance: the running instance does not answer");
    }
    failure = ::GetLastError();
    // Busy: another start is being served; missing: the first start holds the mutex but has no pipe yet.
    if (!::WaitNamedPipeW(pipe.c_str(), pipe_wait_ms)) ::Sleep(pipe_wait_ms);
  }
  return win32::error_from(failure, "single instance: the running instance does not answer");
}

}  // namespace orivane::platform
