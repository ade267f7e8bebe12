#pragma once
// NotifyArea: what the dock's copy of the notification area needs of the system beyond the window table:
// messages to other programs' windows (sent with a time-out, or posted), memory reserved in another process for
// the answers of Explorer's toolbars, pictures of icons and of a window's client area, and the right to take the
// foreground handed to another process. Reading the bytes Explorer answers with happens above the seam.

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/result.hpp"
#include "core/stop.hpp"
#include "platform/shell.hpp"
#include "platform/types.hpp"

namespace orivane::platform {

// A block of memory reserved in another process; released when this is destroyed.
class RemoteMemory {
 public:
  virtual ~RemoteMemory() = default;
  // The block's address in that process.
  virtual std::uint64_t block() const = 0;
  // Copies bytes from anywhere in that process (the block or any other address it maps).
  virtual core::Result<std::vector<std::uint8_t>> read(std::uint64_t address, std::size_t size) = 0;
};

struct ClientSize {
  std::uint32_t width = 0;
  std::uint32_t height = 0;
  bool operator==(const ClientSize&) const = default;
};

// A message that reached the tray host's window, as a plain value.
struct HostMessage {
  enum class Kind { copy_data, timer, other };
  Kind kind = Kind::other;
  std::uint32_t message = 0;
  std::uint64_t wparam = 0;
  std::int64_t lparam = 0;
  std::uint32_t timer = 0;  // timer: its id
  // copy_data: whether the message carried a data description at all, its kind and its bytes (none when the
  // description had no data).
  bool has_copy = false;
  std::uint64_t copy_kind = 0;
  std::vector<std::uint8_t> copy_bytes;
};

struct HostTimer {
  std::uint32_t id = 0;
  std::chrono::milliseconds period{0};
};

struct HostWindowSetup {
  std::string class_name;
  std::string property;  // set to 1 on the window
  std::vector<HostTimer> timers;
};

// How a host window's run ended: a failure names the step that could not be done (nothing was made then).
struct HostWindowRun {
  enum class Failure { none, module, class_registration, window_creation };
  Failure failure = Failure::none;
  core::Error error;  // set with a failure
};

// Answers a host message; none gives it the system's default handling.
using HostMessageHandler = std::function<std::optional<std::int64_t>(const HostMessage&)>;

class NotifyArea {
 public:
  virtual ~NotifyArea() = default;

  // Sends a message and waits at most `timeout` for its answer; a window that does not answer in time (or hangs)
  // fails with error_code::timeout.
  virtual core::Result<std::int64_t> send_message(WindowHandle window, std::uint32_t message, std::uint64_t wparam,
                                                  std::int64_t lparam, std::chrono::milliseconds timeout) = 0;
  // Queues a message for the window and returns at once.
  virtual core::Result<void> post_message(WindowHandle window, std::uint32_t message, std::uint64_t wparam,
                                          std::int64_t lparam) = 0;
  virtual core::Result<std::unique_ptr<RemoteMemory>> reserve_remote_memory(std::uint32_t process_id,
                                                                            std::size_t size) = 0;
  // Lets that process take the foreground when it is asked to (after a click handed on to it).
  virtual core::Result<void> allow_foreground(std::uint32_t process_id) = 0;

  virtual core::Result<ClientSize> client_size(WindowHandle window) = 0;
  // The window's client area as it draws itself into a bitmap filled with black, BGRA top-down.
  virtual core::Result<Bitmap> client_picture(WindowHandle window) = 0;

  // An icon's width: its colour bitmap's, or its mask's for a monochrome icon.
  virtual core::Result<std::uint32_t> icon_width(std::uint64_t icon) = 0;
  // The icon drawn at size by size onto an opaque fill of colour 0xRRGGBB; BGRA top-down, alpha unused.
  virtual core::Result<Bitmap> draw_icon(std::uint64_t icon, std::uint32_t size, std::uint32_t fill) = 0;

  // --- the tray host ---
  // Runs an invisible, never activated, top-most tool window of the class on the calling thread until `stop`:
  // sets its property, calls `created` with it, starts its timers and hands every message to `handle`. Fails
  // (before `created`) when the class cannot be registered (a class this process already runs a host of
  // included) or the window cannot be made.
  virtual HostWindowRun run_host_window(const HostWindowSetup& setup, const std::function<void(WindowHandle)>& created,
                                        const HostMessageHandler& handle, core::StopToken stop) = 0;
  // Sends a WM_COPYDATA of that kind and those bytes (no data when empty), waiting at most `timeout`.
  virtual core::Result<std::int64_t> send_copy_data(WindowHandle window, std::uint64_t wparam, std::uint64_t kind,
                                                    std::span<const std::uint8_t> bytes,
                                                    std::chrono::milliseconds timeout) = 0;
  // Tells every top-level window the registered message of that name (as Explorer does with "TaskbarCreated"
  // when it starts, so applications add their icons again).
  virtual core::Result<void> broadcast_registered_message(std::string_view name) = 0;
};

}  // namespace orivane::platform
