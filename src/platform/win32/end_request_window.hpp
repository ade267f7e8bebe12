#pragma once
// The end of the Windows session reaches a program as messages to its top-level windows: a hidden window of
// its own hears them, whatever the program's other windows do.

#include <functional>
#include <memory>

#include "core/result.hpp"
#include "platform/processes.hpp"

namespace orivane::platform::win32 {

// The class of the hidden window, so that a test can find it and send it the session's messages.
inline constexpr wchar_t end_request_class[] = L"OrivaneEndRequest";

class UiThread;

// The window is the window thread's; `on_end` runs on a thread of its own while the window thread keeps pumping.
core::Result<std::unique_ptr<EndRequestWatch>> watch_session_end(UiThread& ui, std::function<void()> on_end);

}  // namespace orivane::platform::win32
