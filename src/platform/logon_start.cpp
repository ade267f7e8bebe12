#include "platform/logon_start.hpp"

#include "platform/types.hpp"

namespace orivane::platform {

LogonStart::LogonStart(Registry& registry, std::string name, std::string command_line)
    : m_registry(registry), m_name(std::move(name)), m_command_line(std::move(command_line)) {}

core::Result<bool> LogonStart::query() const {
  auto value = m_registry.read(RegistryRoot::current_user, run_key, m_name);
  if (!value) {
    if (value.error().code == error_code::file_not_found) return false;
    return core::Error{value.error().code, "cannot read the logon entry: " + value.error().message};
  }
  return *value == RegistryValue::string(m_command_line);
}

core::Result<void> LogonStart::enable() {
  auto written = m_registry.write(RegistryRoot::current_user, run_key, m_name, RegistryValue::string(m_command_line));
  if (!written) return core::Error{written.error().code, "cannot write the logon entry: " + written.error().message};
  return core::ok();
}

core::Result<void> LogonStart::disable() {
  auto removed = m_registry.remove(RegistryRoot::current_user, run_key, m_name);
  if (!removed && removed.error().code != error_code::file_not_found) {
    return core::Error{removed.error().code, "cannot remove the logon entry: " + removed.error().message};
  }
  return core::ok();
}

}  // namespace orivane::platform
