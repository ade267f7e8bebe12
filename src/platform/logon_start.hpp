#pragma once
// Start at logon: a value under the current user's Run key, which Windows reads at logon and starts each
// command line listed there.

#include <string>
#include <string_view>

#include "core/result.hpp"
#include "platform/registry.hpp"

namespace orivane::platform {

inline constexpr std::string_view run_key = "Software\\Microsoft\\Windows\\CurrentVersion\\Run";

class LogonStart {
 public:
  // `name` names the value; `command_line` is what it starts.
  LogonStart(Registry& registry, std::string name, std::string command_line);

  // Whether the value is there and starts this command line (one left by a program that has moved since does
  // not count); fails when the value cannot be read.
  core::Result<bool> query() const;
  core::Result<void> enable();
  // A value already absent counts as removed.
  core::Result<void> disable();

 private:
  Registry& m_registry;
  std::string m_name;
  std::string m_command_line;
};

}  // namespace orivane::platform
