// One instance per user and session on Windows. Both names carry the user's SID: the mutex lives in the session's
// own namespace ("Local\"), where another user started in it (run as) has names of his own; pipe names are
// machine-wide, so the pipe's name carries the session number too, and its access list lets this user alone in
// (a pipe's default security lets everyone read). A name can be guessed, so a later start writes to the pipe only
// after checking that the program serving it runs as the same user. The listener waits on its pipe and on a stop
// event together, so destroying the instance ends it at once. Every wait on the other side of the pipe is bounded:
// either program may be stopped (a debugger, a crash report) and never read or answer.
#include <windows.h>

#include <algorithm>
#include <chrono>
#include <optional>
#include <string>
#include <thread>

#include "core/log.hpp"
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
// How long the first waits for a later start's message, acknowledgement or close: a later start writes each at
// once, so a client that does not is no later start of ours and must not hold the pipe, which has one instance.
constexpr DWORD later_start_wait_ms = 2'000;
// How long a later start that read the answer at its deadline still has to acknowledge it.
constexpr auto acknowledgement_grace = std::chrono::seconds(1);

using Clock = std::chrono::steady_clock;

DWORD milliseconds_left(Clock::time_point deadline) {
  const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now()).count();
  return static_cast<DWORD>(std::clamp<long long>(left, 0, INFINITE - 1));
}

core::Error no_answer() {
  return core::Error{error_code::timeout, "single instance: the running instance did not answer in time"};
}

core::Error name_taken() {
  return core::Error{error_code::name_taken,
                     "single instance: the pipe's name is held by a program of another user of this computer"};
}

// The first has closed its end (it stops listening at its end) or the connection broke before it answered.
bool dropped(DWORD error) {
  return error == ERROR_BROKEN_PIPE || error == ERROR_NO_DATA || error == ERROR_PIPE_NOT_CONNECTED;
}

// The process serving the pipe, when it is this user's: another user may have made a pipe of that name first.
std::optional<DWORD> own_user_server(HANDLE client) {
  ULONG server = 0;
  if (!::GetNamedPipeServerProcessId(client, &server) || !win32::runs_as_own_user(server)) return std::nullopt;
  return server;
}

// Waits for a later start's overlapped call until the deadline, when it is cancelled: its bytes moved, or why not.
// A call that completed while it was being cancelled has completed: its result stands.
core::Result<DWORD> finish_by(HANDLE client, OVERLAPPED& pending, BOOL started, Clock::time_point deadline) {
  if (!started && ::GetLastError() != ERROR_IO_PENDING) {
    return last_error("single instance: the running instance does not answer");
  }
  DWORD transferred = 0;
  if (::WaitForSingleObject(pending.hEvent, milliseconds_left(deadline)) != WAIT_OBJECT_0) {
    ::CancelIoEx(client, &pending);
    if (::GetOverlappedResult(client, &pending, &transferred, TRUE)) return transferred;
    return no_answer();
  }
  if (!::GetOverlappedResult(client, &pending, &transferred, FALSE)) {
    return last_error("single instance: the running instance does not answer");
  }
  return transferred;
}

core::Result<DWORD> write_by(HANDLE client, HANDLE event, std::string_view text, Clock::time_point deadline) {
  OVERLAPPED pending{};
  pending.hEvent = event;
  ::ResetEvent(event);
  const BOOL writing = ::WriteFile(client, text.data(), static_cast<DWORD>(text.size()), nullptr, &pending);
  return finish_by(client, pending, writing, deadline);
}

// Writes the message to a connected pipe, reads the first's answer by the deadline and acknowledges a hand-over
// taken, so that the first acts only on a start that heard its answer.
core::Result<InstanceReply> hand_over(HANDLE client, std::string_view message, Clock::time_point deadline) {
  const auto server = own_user_server(client);
  if (!server) return name_taken();
  // This start may take the foreground (the person just started it); the first may only once it is let, and
  // the message makes it bring a window to the front. Refused, the window flashes in the taskbar instead, and the
  // log says why.
  if (!::AllowSetForegroundWindow(*server)) {
    core::write_log("instance: this start could not let the running program take the foreground (error " +
                    std::to_string(::GetLastError()) + "); its settings window may only flash in the taskbar");
  }
  const Handle event(::CreateEventW(nullptr, TRUE, FALSE, nullptr));
  if (auto written = write_by(client, event.get(), message, deadline); !written) {
    return dropped(static_cast<DWORD>(written.error().code)) ? InstanceReply::not_listening
                                                             : core::Result<InstanceReply>(written.error());
  }
  char reply[16];
  OVERLAPPED pending{};
  pending.hEvent = event.get();
  ::ResetEvent(event.get());
  const BOOL reading = ::ReadFile(client, reply, sizeof reply, nullptr, &pending);
  const auto read = finish_by(client, pending, reading, deadline);
  if (!read) {
    return dropped(static_cast<DWORD>(read.error().code)) ? InstanceReply::not_listening
                                                          : core::Result<InstanceReply>(read.error());
  }
  const std::string_view answer(reply, *read);
  if (answer == ending_word) return InstanceReply::ending;
  if (answer == starting_word) return InstanceReply::starting;
  if (answer != taken_word) return no_answer();
  const auto acknowledged =
      write_by(client, event.get(), acknowledged_word, std::max(deadline, Clock::now() + acknowledgement_grace));
  if (!acknowledged) return no_answer();
  return InstanceReply::taken;
}

// The pipe's security: this user alone; the system's default when the token cannot be read.
struct PipeSecurity {
  win32::SecurityDescriptor descriptor = win32::own_user_only_security();
  SECURITY_ATTRIBUTES attributes{sizeof(SECURITY_ATTRIBUTES), descriptor.get(), FALSE};
  SECURITY_ATTRIBUTES* get() { return descriptor ? &attributes : nullptr; }
};

class Win32SessionInstance final : public SessionInstance {
 public:
  Win32SessionInstance(std::unique_ptr<NamedMutex> mutex, Handle first_pipe, InstanceListener listener)
      : m_mutex(std::move(mutex)),
        m_stop(::CreateEventW(nullptr, TRUE, FALSE, nullptr)),
        m_handler(std::move(listener)),
        m_listener([this, first = std::move(first_pipe)]() mutable { listen(std::move(first)); }) {}
  Win32SessionInstance(const Win32SessionInstance&) = delete;
  Win32SessionInstance& operator=(const Win32SessionInstance&) = delete;
  ~Win32SessionInstance() override {
    ::SetEvent(m_stop.get());
    m_listener.join();
  }

 private:
  // Waits for an overlapped call to finish, for the stop or for `wait_ms`; false when stopped, failed or out of
  // time (a call that completed while it was being cancelled has completed). `more` tells that a message read
  // stopped short of its end.
  bool finish(HANDLE pipe, OVERLAPPED& pending, BOOL started, DWORD wait_ms, DWORD& transferred, bool& more) {
    if (!started && ::GetLastError() != ERROR_IO_PENDING && ::GetLastError() != ERROR_MORE_DATA) return false;
    const HANDLE waits[] = {m_stop.get(), pending.hEvent};
    if (::WaitForMultipleObjects(2, waits, FALSE, wait_ms) != WAIT_OBJECT_0 + 1) {
      ::CancelIoEx(pipe, &pending);
      return ::GetOverlappedResult(pipe, &pending, &transferred, TRUE) != FALSE;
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
      if (!finish(pipe, pending, started, later_start_wait_ms, read, more)) return false;
      message.append(buffer, read);
      if (message.size() > message_limit) return false;
    }
    return true;
  }

  bool write_word(HANDLE pipe, OVERLAPPED& pending, std::string_view word) {
    DWORD written = 0;
    bool more = false;
    ::ResetEvent(pending.hEvent);
    const BOOL started = ::WriteFile(pipe, word.data(), static_cast<DWORD>(word.size()), nullptr, &pending);
    return finish(pipe, pending, started, later_start_wait_ms, written, more) && written == word.size();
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
                             finish(pipe.get(), pending, started, INFINITE, ignored, more);
      if (::WaitForSingleObject(m_stop.get(), 0) == WAIT_OBJECT_0) return;
      std::string message;
      if (connected && read_message(pipe.get(), pending, message)) serve(pipe.get(), pending, std::move(message));
      ::DisconnectNamedPipe(pipe.get());
    }
  }

  // The answer, then: told "starting" or "ending", the later start reads it before the pipe is disconnected (which
  // drops what it has not read); answered "ok", its acknowledgement tells whether it still waited.
  void serve(HANDLE pipe, OVERLAPPED& pending, std::string message) {
    const InstanceAnswer answer = m_handler.answer();
    if (answer == InstanceAnswer::none) {
      m_handler.on_message(std::move(message), HandOver::abandoned);
      return;
    }
    if (answer == InstanceAnswer::starting || answer == InstanceAnswer::ending) {
      if (write_word(pipe, pending, answer_word(answer))) wait_for_close(pipe, pending);
      return;
    }
    std::string acknowledgement;
    const bool acknowledged = write_word(pipe, pending, taken_word) && read_message(pipe, pending, acknowledgement) &&
                              acknowledgement == acknowledged_word;
    m_handler.on_message(std::move(message), acknowledged ? HandOver::answered : HandOver::abandoned);
  }

  void wait_for_close(HANDLE pipe, OVERLAPPED& pending) {
    std::string ignored;
    (void)read_message(pipe, pending, ignored);
  }

  std::unique_ptr<NamedMutex> m_mutex;
  Handle m_stop;
  InstanceListener m_handler;
  std::thread m_listener;
};

}  // namespace

core::Result<std::unique_ptr<SessionInstance>> claim_session_instance(std::string_view name,
                                                                      InstanceListener listener) {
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
  // Refused as the first of its name (or busy, as a pipe of one instance is): a program of another user made it first
  // (pipe names are machine-wide).
  const std::wstring pipe = win32::instance_pipe_name(name);
  PipeSecurity security;
  Handle first(::CreateNamedPipeW(pipe.c_str(),
                                  PIPE_ACCESS_DUPLEX | FILE_FLAG_OVERLAPPED | FILE_FLAG_FIRST_PIPE_INSTANCE,
                                  PIPE_TYPE_MESSAGE | PIPE_READMODE_MESSAGE | PIPE_WAIT | PIPE_REJECT_REMOTE_CLIENTS, 1,
                                  message_limit, message_limit, 0, security.get()));
  if (!first && (::GetLastError() == ERROR_ACCESS_DENIED || ::GetLastError() == ERROR_PIPE_BUSY)) return name_taken();
  if (!first) return last_error("single instance: pipe");
  return std::unique_ptr<SessionInstance>(
      std::make_unique<Win32SessionInstance>(std::move(*mutex), std::move(first), std::move(listener)));
}

core::Result<InstanceReply> send_to_session_instance(std::string_view name, std::string_view message,
                                                     std::chrono::milliseconds answer_within) {
  const std::wstring pipe = win32::instance_pipe_name(name);
  const auto deadline = Clock::now() + answer_within;
  for (;;) {
    const Handle client(::CreateFileW(pipe.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                                      FILE_FLAG_OVERLAPPED, nullptr));
    if (client) return hand_over(client.get(), message, deadline);
    const DWORD failure = ::GetLastError();
    // Missing: the first holds the mutex but has no pipe yet, or no longer; its caller asks again.
    if (failure == ERROR_FILE_NOT_FOUND) return InstanceReply::not_listening;
    // Refused: a pipe of this name that lets this user not in is another user's.
    if (failure == ERROR_ACCESS_DENIED) return name_taken();
    const DWORD left = milliseconds_left(deadline);
    if (left == 0) return win32::error_from(failure, "single instance: the running instance does not answer");
    // Busy: another start is being served.
    if (!::WaitNamedPipeW(pipe.c_str(), std::min(pipe_wait_ms, left))) ::Sleep(std::min(pipe_wait_ms, left));
  }
}

}  // namespace orivane::platform
