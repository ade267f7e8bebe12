/*
 * Carries the answer of one command call back to its page through a sink that is used up by the
 * first answer. A non-empty m_sink means the call is still open; resolve, reject, destruction and
 * being assigned over all go through answer, which empties it.
 */
#include "webshell/invocation.hpp"

#include <utility>

namespace orivane::webshell {

Resolver::Resolver(std::string command, Sink sink) : m_command(std::move(command)), m_sink(std::move(sink)) {}

// A moved-from std::function has an unspecified state, so the source is emptied explicitly;
// otherwise its destructor could answer the call that now belongs to this object.
Resolver::Resolver(Resolver&& other) noexcept
    : m_command(std::move(other.m_command)), m_sink(std::exchange(other.m_sink, nullptr)) {}

Resolver& Resolver::operator=(Resolver&& other) noexcept {
  // Without this test a self-move would reject its own open call.
  if (this != &other) {
    // The call held so far is rejected before the members are overwritten, while m_command still
    // names it.
    if (m_sink) answer({Reply::Kind::rejected, boost::json::string("command " + m_command + " was dropped")});
    m_command = std::move(other.m_command);
    m_sink = std::exchange(other.m_sink, nullptr);
  }
  return *this;
}

Resolver::~Resolver() {
  if (m_sink) answer({Reply::Kind::rejected, boost::json::string("command " + m_command + " ended without an answer")});
}

void Resolver::resolve(boost::json::value value) { answer({Reply::Kind::resolved, std::move(value)}); }

void Resolver::reject(std::string text) { answer({Reply::Kind::rejected, boost::json::string(text)}); }

void Resolver::answer(Reply reply) {
  // Taking the sink out first makes every later answer a no-op.
  if (auto sink = std::exchange(m_sink, nullptr)) sink(std::move(reply));
}

}  // namespace orivane::webshell
