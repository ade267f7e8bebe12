#include "windows_rules/error_reason.hpp"

#include <string_view>

#include "platform/types.hpp"

namespace orivane::windows_rules {
namespace {

std::string_view words_for(int code) {
  switch (code) {
    case platform::error_code::access_denied:
      return "没有访问权限";
    case platform::error_code::disk_full:
    case platform::error_code::handle_disk_full:
      return "磁盘空间不足";
    case platform::error_code::sharing_violation:
    case platform::error_code::lock_violation:
      return "文件正被另一个程序使用";
    default:
      return {};
  }
}

}  // namespace

std::string reason_for_person(const core::Error& error) {
  const std::string_view words = words_for(error.code);
  if (words.empty()) return error.message;
  if (error.message.empty()) return std::string(words);
  return std::string(words) + "（" + error.message + "）";
}

}  // namespace orivane::windows_rules
