#pragma once
// Messages the person must close: how a program that may have no console (a Windows program started from Explorer
// or at logon) says why it ends. On Windows the system's message box, and the call returns once it is closed; the
// simulated world records each one in its `message_boxes` list and returns at once.

#include <string_view>

namespace orivane::platform {

enum class MessageKind { error, information };

class MessageBoxes {
 public:
  virtual ~MessageBoxes() = default;
  virtual void show(std::string_view title, std::string_view text, MessageKind kind) = 0;
};

// The same message where no platform has been made (the command line's help and version): Windows' message box,
// since its program may have no console to print to; nothing elsewhere, where the program's terminal shows the
// printed text.
void show_message_without_platform(std::string_view title, std::string_view text, MessageKind kind);

}  // namespace orivane::platform
