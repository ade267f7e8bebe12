// A later start's hand-over through the instance pipe to a first that never reads it.
#include "platform/session_instance.hpp"

#include <gtest/gtest.h>
#include <windows.h>

#include <chrono>
#include <string>

#include "platform/types.hpp"
#include "platform/win32/handle.hpp"
#include "platform/win32/session_instance_names.hpp"

namespace orivane::platform::win32 {
namespace {

// Regression: a later start waited in FlushFileBuffers until the first had read its message, so beside a first that
// was stopped (a debugger, a crash report) it stayed for ever, unseen. The "first" here made the pipe and never reads.
TEST(SessionInstanceHandOver, AFirstThatNeverReadsLeavesTheLaterStartUnansweredWithinItsBound) {
  const std::string name = "C:\\Users\\Ann\\AppData\\Local\\com.orivane.app-silent-first-test";
  const Handle silent(::CreateNamedPipeW(instance_pipe_name(name).c_str(), PIPE_ACCESS_DUPLEX | FILE_FLAG_OVERLAPPED,
                                         PIPE_TYPE_MESSAGE | PIPE_READMODE_MESSAGE | PIPE_WAIT, 1, 0, 64 * 1024, 0,
                                         nullptr));
  ASSERT_TRUE(silent) << ::GetLastError();
  const auto sent = send_to_session_instance(name, "C:\\Users\\Ann\\Desktop", std::chrono::milliseconds(300));
  ASSERT_FALSE(sent);
  EXPECT_EQ(sent.error().code, error_code::timeout) << sent.error().message;
}

}  // namespace
}  // namespace orivane::platform::win32
