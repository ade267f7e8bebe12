// Whose a process is, and the single-instance names that carry it.
#include <gtest/gtest.h>
#include <windows.h>

#include "platform/session_instance.hpp"
#include "platform/win32/session_instance_names.hpp"
#include "platform/win32/user_identity.hpp"
#include "platform/win32/wide.hpp"

namespace orivane::platform::win32 {
namespace {

TEST(UserIdentity, ThisProcessIsItsOwnUsersAndAProcessThatCannotBeOpenedIsNot) {
  const auto sid = own_user_sid();
  ASSERT_TRUE(sid);
  EXPECT_TRUE(sid->starts_with("S-1-")) << *sid;
  EXPECT_TRUE(runs_as_own_user(::GetCurrentProcessId()));
  EXPECT_FALSE(runs_as_own_user(0xFFFFFFF0u)) << "no such process";
}

// Fault guarded: the names were the same for every user of the machine, so another user's program could make the
// pipe first and be handed a start's message.
TEST(SessionInstanceNames, TheMutexAndThePipeCarryTheUsersSidAndTheInstanceHoldsThem) {
  const auto sid = own_user_sid();
  ASSERT_TRUE(sid);
  const std::string name = "C:\\Users\\Ann\\AppData\\Local\\com.orivane.app-identity-test";
  const std::string mutex = instance_mutex_name(name);
  const std::string pipe = narrow(instance_pipe_name(name));
  EXPECT_TRUE(mutex.starts_with("Local\\")) << mutex;
  EXPECT_NE(mutex.find(*sid), std::string::npos) << mutex;
  EXPECT_NE(pipe.find(*sid), std::string::npos) << pipe;
  EXPECT_NE(instance_pipe_name(name), instance_pipe_name(name + "-other"));

  auto held = claim_session_instance(name, {[] { return InstanceAnswer::taken; }, [](std::string, HandOver) {}});
  ASSERT_TRUE(held && *held) << (held ? "no instance" : held.error().message);
  EXPECT_TRUE(::WaitNamedPipeW(instance_pipe_name(name).c_str(), 0) || ::GetLastError() == ERROR_SEM_TIMEOUT)
      << "the pipe exists under that name";
  const HANDLE opened = ::OpenMutexW(SYNCHRONIZE, FALSE, wide(mutex).c_str());
  EXPECT_NE(opened, nullptr) << "the mutex exists under that name";
  if (opened != nullptr) ::CloseHandle(opened);
}

}  // namespace
}  // namespace orivane::platform::win32
