/*
 * Keeps the start-at-logon setting either in the platform's entry or, without one, in an atomic
 * flag. Reads go through stored(), and failures of the entry end up in the log instead of reaching
 * the caller as errors.
 */
#include "webshell/services/autostart.hpp"

#include "core/log.hpp"

namespace orivane::webshell {

Autostart::Autostart(std::vector<std::string> arguments, std::shared_ptr<platform::LogonStart> entry)
    : m_arguments(std::move(arguments)), m_entry(std::move(entry)) {}

std::optional<bool> Autostart::query() const {
  // The forced failure applies only here; is_enabled() calls stored() directly and still sees the
  // real state.
  if (m_query_fails) return std::nullopt;
  return stored();
}

std::optional<bool> Autostart::stored() const {
  if (!m_entry) return m_enabled.load();
  const auto on = m_entry->query();
  // Tests whether the read succeeded, not whether the setting is on; the value itself is *on.
  if (!on) {
    core::write_log("start at logon: " + on.error().message);
    return std::nullopt;
  }
  return *on;
}

void Autostart::enable() {
  if (!m_entry) {
    m_enabled = true;
  } else if (auto done = m_entry->enable(); !done) {
    core::write_log("start at logon: " + done.error().message);
  }
}

void Autostart::disable() {
  if (!m_entry) {
    m_enabled = false;
  } else if (auto done = m_entry->disable(); !done) {
    core::write_log("start at logon: " + done.error().message);
  }
}

}  // namespace orivane::webshell
