#pragma once
// Start at logon: whether the program is started when the user logs on, and with which arguments.
// The stand-in keeps the entry in memory; the platform's registry will hold it. Its query can be made to fail
// (through the shell's control endpoint) so the callers' path for an unreadable entry is exercised.

#include <atomic>
#include <optional>
#include <string>
#include <vector>

namespace orivane::webshell {

class Autostart {
 public:
  explicit Autostart(std::vector<std::string> arguments) : m_arguments(std::move(arguments)) {}

  bool is_enabled() const { return m_enabled; }
  // None when the entry cannot be read.
  std::optional<bool> query() const {
    if (m_query_fails) return std::nullopt;
    return m_enabled.load();
  }
  void set_query_fails(bool fails) { m_query_fails = fails; }
  void enable() { m_enabled = true; }
  void disable() { m_enabled = false; }
  const std::vector<std::string>& arguments() const { return m_arguments; }

 private:
  std::vector<std::string> m_arguments;
  std::atomic<bool> m_enabled = false;
  std::atomic<bool> m_query_fails = false;
};

}  // namespace orivane::webshell
