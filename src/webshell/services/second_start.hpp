#pragma once
// What a later start of the desktop application hands to the first, and which of the two a start turned out to be.

#include <string>

#include "platform/session_instance.hpp"

namespace orivane::webshell {

struct SecondStart {
  std::string working_directory;
  platform::HandOver hand_over = platform::HandOver::answered;
};

enum class InstanceRole { first, handed_over };

}  // namespace orivane::webshell
