#pragma once
// One running instance per user session, by Windows' own means: a named mutex in the session's namespace decides
// which start is the first, and a named pipe carries a later start's message to it and the first's answer back.
// (Wine refuses the local sockets the Linux build's guard listens on.) Only the Windows platform defines these.

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "core/result.hpp"

namespace orivane::platform {

// Held by the first start: owns the mutex and listens on the pipe until it is destroyed.
class SessionInstance {
 public:
  virtual ~SessionInstance() = default;
};

// Whether the later start still waited when the first answered it. One that gave up has told its person that
// nothing answered, so the first does not act on it.
enum class HandOver { answered, abandoned };

// Runs on the listener's own thread, once for each message a later start sends.
using InstanceMessageHandler = std::function<void(std::string message, HandOver hand_over)>;

// `name` tells apart instances that may run side by side (one per data folder). Gives the held instance when this
// start is the first, nothing when another instance of the session holds the name.
core::Result<std::unique_ptr<SessionInstance>> claim_session_instance(std::string_view name,
                                                                      InstanceMessageHandler on_message);

// Hands `message` to the instance holding `name` and waits for its answer, at most `answer_within` in all (the
// wait for one that holds the name but does not listen yet included). No answer in time: `error_code::timeout`,
// since a first instance that is stopped (a debugger, a crash report) would otherwise hold this start for ever.
core::Result<void> send_to_session_instance(std::string_view name, std::string_view message,
                                            std::chrono::milliseconds answer_within);

}  // namespace orivane::platform
