#include "platform/page_host_window.hpp"

namespace orivane::platform {

NewWindow page_host_window(std::string class_name, std::string title, Rect rect, std::uint32_t extra_ex_style) {
  return {.class_name = std::move(class_name),
          .title = std::move(title),
          .rect = rect,
          .style = window_style::popup,
          .ex_style = (extra_ex_style & ~window_ex_style::layered) | window_ex_style::no_redirection_bitmap,
          .visible = false};
}

}  // namespace orivane::platform
