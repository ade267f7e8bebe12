#pragma once
// Start at logon: whether the program is started when the user logs on, and with which arguments. With the
// platform's logon entry (the desktop application) the state is the entry's; a shell made without one (in
// tests) keeps it in memory. Its query can be made to fail (through the shell's control endpoint) so the
// callers' path for an unreadable entry is exercised.

#include <atomic>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/logon_start.hpp"

namespace orivane::webshell {

class Autostart {
 public:
  Autostart(std::vector<std::string> arguments, std::shared_ptr<platform::LogonStart> entry);

  // The entry's state as it is; an entry that cannot be read counts as off.
  bool is_enabled() const { return stored().value_or(false); }
  // None when the entry cannot be read, or its reading is made to fail.
  std::optional<bool> query() const;
  void set_query_fails(bool fails) { m_query_fails = fails; }
  // A failure to change the entry is logged; the setting stays as the user chose it.
  void enable();
  void disable();
  const std::vector<std::string>& arguments() const { return m_arguments; }

 private:
  std::optional<bool> stored() const;

  std::vector<std::string> m_arguments;
  std::shared_ptr<platform::LogonStart> m_entry;
  std::atomic<bool> m_enabled = false;
  std::atomic<bool> m_query_fails = false;
};

}  // namespace orivane::webshell
