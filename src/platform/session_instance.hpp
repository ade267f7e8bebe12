#pragma once
// One running instance per user session, by Windows' own means: a named mutex in the session's namespace decides
// which start is the first, and a named pipe carries a later start's message to it and the first's answer back.
// (Wine refuses the local sockets the Linux build's guard listens on.) Only the Windows platform defines the
// functions; the words of the hand-over are the same on every platform.

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "core/result.hpp"

namespace orivane::platform {

// A hand-over: the later start sends its message; the first answers `taken_word` once its main loop has taken it,
// `starting_word` until its main loop has run once (the later start asks again), or `ending_word` from the start of a
// quit; a later start that read `taken_word` sends `acknowledged_word`, and only then does the first act on it.
inline constexpr std::string_view taken_word = "ok";
inline constexpr std::string_view starting_word = "starting";
inline constexpr std::string_view ending_word = "ending";
inline constexpr std::string_view acknowledged_word = "ack";

// Held by the first start: owns the mutex and listens on the pipe until it is destroyed.
class SessionInstance {
 public:
  virtual ~SessionInstance() = default;
};

// Whether the later start still waited when the first answered it. One that gave up has told its person that
// nothing answered, so the first does not act on it.
enum class HandOver { answered, abandoned };

// What the first answers a later start: taken by its main loop, starting (its main loop has not run yet), ending (a
// quit has begun), or nothing (its main loop ran and did not take it in time), when the later start says that the
// running program does not answer.
enum class InstanceAnswer { taken, starting, ending, none };

// The word the first writes for an answer it gives (any but `none`).
constexpr std::string_view answer_word(InstanceAnswer answer) {
  if (answer == InstanceAnswer::taken) return taken_word;
  return answer == InstanceAnswer::starting ? starting_word : ending_word;
}

// What the first does with a later start's message, on the listener's own thread.
struct InstanceListener {
  // Once the message is read; may wait, a bounded time, for the main loop.
  std::function<InstanceAnswer()> answer;
  // Once a message answered `taken` was acknowledged or not, and for one answered `none`.
  std::function<void(std::string message, HandOver hand_over)> on_message;
};

// What a later start heard: handed over (and acknowledged), told that the first is still starting or is ending, or
// nobody listens (the first has just claimed the name, or has stopped listening at its end).
enum class InstanceReply { taken, starting, ending, not_listening };

// `name` tells apart instances that may run side by side (one per data folder). Gives the held instance when this
// start is the first, nothing when another instance of the session holds the name. A pipe of that name served by
// another user: `error_code::name_taken`.
core::Result<std::unique_ptr<SessionInstance>> claim_session_instance(std::string_view name, InstanceListener listener);

// Hands `message` to the instance holding `name` and waits for its answer, at most `answer_within` in all. No answer
// in time: `error_code::timeout`, since a first instance that is stopped (a debugger, a crash report) would otherwise
// hold this start for ever; a pipe served by another user: `error_code::name_taken`.
core::Result<InstanceReply> send_to_session_instance(std::string_view name, std::string_view message,
                                                     std::chrono::milliseconds answer_within);

}  // namespace orivane::platform
