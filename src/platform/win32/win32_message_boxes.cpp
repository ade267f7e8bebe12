// Message boxes on Windows: the system's own, owned by no window and brought to the front, since the program that
// shows one may have no window of its own yet (a start that fails) or at all (the command line's help).
#include <windows.h>

#include "platform/message_boxes.hpp"
#include "platform/win32/services.hpp"
#include "platform/win32/wide.hpp"

namespace orivane::platform {

void show_message_without_platform(std::string_view title, std::string_view text, MessageKind kind) {
  const UINT icon = kind == MessageKind::error ? MB_ICONERROR : MB_ICONINFORMATION;
  ::MessageBoxW(nullptr, win32::wide(text).c_str(), win32::wide(title).c_str(), MB_OK | icon | MB_SETFOREGROUND);
}

}  // namespace orivane::platform

namespace orivane::platform::win32 {
namespace {

class Win32MessageBoxes final : public MessageBoxes {
 public:
  void show(std::string_view title, std::string_view text, MessageKind kind) override {
    show_message_without_platform(title, text, kind);
  }
};

}  // namespace

std::unique_ptr<MessageBoxes> make_win32_message_boxes() { return std::make_unique<Win32MessageBoxes>(); }

}  // namespace orivane::platform::win32
