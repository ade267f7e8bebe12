#include "windows_rules/error_reason.hpp"

#include "platform/types.hpp"

namespace orivane::windows_rules {

std::string_view words_for_failure(int code) {
  namespace codes = platform::error_code;
  switch (code) {
    case codes::file_not_found:
    case codes::path_not_found:
      return "找不到该文件或文件夹";
    case codes::already_exists:
      return "已有同名的文件或文件夹";
    case codes::access_denied:
      return "没有访问权限";
    case codes::privilege_not_held:
    case codes::elevation_required:
      return "没有执行此操作的权限";
    case codes::sharing_violation:
    case codes::lock_violation:
      return "文件正被另一个程序使用";
    case codes::disk_full:
    case codes::handle_disk_full:
      return "磁盘空间不足";
    case codes::write_protected:
      return "所在的磁盘是只读的";
    case codes::name_too_long:
      return "路径或文件名太长";
    case codes::not_ready:
      return "所在的驱动器没有就绪";
    default:
      return codes::from_copy_engine(code) ? "Windows 的文件操作没有完成" : std::string_view{};
  }
}

std::string reason_for_person(const core::Error& error) {
  const std::string_view words = words_for_failure(error.code);
  return words.empty() ? error.message : std::string(words);
}

std::string reason_for_log(const core::Error& error) {
  const std::string_view words = words_for_failure(error.code);
  if (words.empty()) return error.message;
  if (error.message.empty()) return std::string(words);
  return std::string(words) + "（" + error.message + "）";
}

}  // namespace orivane::windows_rules
