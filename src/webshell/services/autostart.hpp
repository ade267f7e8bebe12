#pragma once
// Start at logon: whether the program is started when the user logs on, and with which arguments.
// The stand-in keeps the entry in memory; the platform's registry will hold it.

#include <atomic>
#include <string>
#include <vector>

namespace orivane::webshell {

class Autostart {
 public:
  explicit Autostart(std::vector<std::string> arguments) : m_arguments(std::move(arguments)) {}

  bool is_enabled() const { return m_enabled; }
  void enable() { m_enabled = true; }
  void disable() { m_enabled = false; }
  const std::vector<std::string>& arguments() const { return m_arguments; }

 private:
  std::vector<std::string> m_arguments;
  std::atomic<bool> m_enabled = false;
};

}  // namespace orivane::webshell
