// The words a person is told for a failure, and what the log keeps of it.
#include "windows_rules/error_reason.hpp"

#include <gtest/gtest.h>

#include "platform/types.hpp"

namespace orivane::windows_rules {
namespace {

namespace codes = platform::error_code;

// Regression: the system's English ("File exists", "The process cannot access the file…", "No such file or
// directory", the copy engine's "error 0x8027…") stood inside the Chinese messages, after the program's words or in
// their place. The common failures now have the program's words alone; the log keeps the system's text after them.
TEST(ErrorReason, TheCommonFailuresAreToldInTheProgramsWordsAndTheLogKeepsTheSystemsText) {
  struct Case {
    int code;
    const char* system_text;
    const char* words;
  };
  const Case cases[] = {
      {codes::file_not_found, "No such file or directory", "找不到该文件或文件夹"},
      {codes::path_not_found, "The system cannot find the path specified.", "找不到该文件或文件夹"},
      {codes::already_exists, "File exists", "已有同名的文件或文件夹"},
      {codes::access_denied, "Access is denied.", "没有访问权限"},
      {codes::sharing_violation, "The process cannot access the file because it is being used by another process.",
       "文件正被另一个程序使用"},
      {codes::lock_violation, "The process cannot access the file because another process has locked a portion",
       "文件正被另一个程序使用"},
      {codes::disk_full, "No space left on device", "磁盘空间不足"},
      {codes::handle_disk_full, "The disk is full.", "磁盘空间不足"},
      {codes::write_protected, "Read-only file system", "所在的磁盘是只读的"},
      {codes::name_too_long, "File name too long", "路径或文件名太长"},
      {codes::privilege_not_held, "A required privilege is not held by the client.", "没有执行此操作的权限"},
      {codes::elevation_required, "The requested operation requires elevation.", "没有执行此操作的权限"},
      {codes::not_ready, "The device is not ready.", "所在的驱动器没有就绪"},
      {static_cast<int>(0x8027002Du), "cannot move it: the shell's file operation failed for a reason of its own",
       "Windows 的文件操作没有完成"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.system_text);
    const core::Error error{c.code, c.system_text};
    EXPECT_EQ(reason_for_person(error), c.words);
    EXPECT_EQ(reason_for_log(error), std::string(c.words) + "（" + c.system_text + "）");
  }
}

// Without words of the program's, the system's text is the only reason there is, for the person and the log alike.
TEST(ErrorReason, AnyOtherFailureIsToldInTheSystemsText) {
  for (const core::Error& error : {core::Error{codes::invalid_parameter, "The parameter is incorrect."},
                                   core::Error{0, "ORIVANE_PAGE_HOST 只能是 loopback 或 webview2"}}) {
    EXPECT_EQ(reason_for_person(error), error.message);
    EXPECT_EQ(reason_for_log(error), error.message);
  }
  EXPECT_EQ(reason_for_log(core::Error{codes::access_denied, ""}), "没有访问权限") << "no empty brackets";
}

}  // namespace
}  // namespace orivane::windows_rules
