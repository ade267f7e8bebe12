#pragma once
// One running instance per user session, by Windows' own means: a named mutex in the session's namespace decides
// which start is the first, and a named pipe carries a later start's message to it. (Wine refuses the local
// sockets the Linux build's guard listens on.) Only the Windows platform defines these.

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

// Runs on the listener's own thread, once for each message a later start sends.
using InstanceMessageHandler = std::function<void(std::string message)>;

// `name` tells apart instances that may run side by side (one per data folder). Gives the held instance when this
// start is the first, nothing when another instance of the session holds the name.
core::Result<std::unique_ptr<SessionInstance>> claim_session_instance(std::string_view name,
                                                                      InstanceMessageHandler on_message);

// Hands `message` to the instance holding `name`, waiting briefly for one that holds it but does not listen yet.
core::Result<void> send_to_session_instance(std::string_view name, std::string_view message);

}  // namespace orivane::platform
