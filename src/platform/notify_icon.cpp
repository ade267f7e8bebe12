#include "platform/notify_icon.hpp"

namespace orivane::platform {

std::optional<NotifyIconPointer> notify_icon_pointer(std::int64_t lparam) {
  using Button = NotifyIconPointer::Button;
  // The messages' numbers, as the system gives them in the low word.
  switch (lparam & 0xFFFF) {
    case 0x0201:
      return NotifyIconPointer{Button::left, true};
    case 0x0400:  // NIN_SELECT
    case 0x0401:  // NIN_KEYSELECT
      return NotifyIconPointer{Button::left, false};
    case 0x0204:
      return NotifyIconPointer{Button::right, true};
    case 0x007B:  // WM_CONTEXTMENU
      return NotifyIconPointer{Button::right, false};
    case 0x0207:
      return NotifyIconPointer{Button::middle, true};
    case 0x0208:
      return NotifyIconPointer{Button::middle, false};
    default:
      return std::nullopt;
  }
}

}  // namespace orivane::platform
