// The instance pipe between a later start and the first: the answers, the acknowledgement, the pipe's access list
// and a name held by another program.
#include "platform/session_instance.hpp"

// <windows.h> comes first: the other system headers build on it.
// clang-format off
#include <windows.h>
#include <aclapi.h>
#include <sddl.h>
// clang-format on
#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <string>
#include <utility>
#include <vector>

#include "platform/types.hpp"
#include "platform/win32/handle.hpp"
#include "platform/win32/session_instance_names.hpp"
#include "platform/win32/user_identity.hpp"
#include "platform/win32/wide.hpp"
#include "support/eventually.hpp"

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

// A first instance whose answer is set by the test, and what it was told of each message.
struct Heard {
  std::string message;
  HandOver hand_over;
};

class ListeningFirst {
 public:
  ListeningFirst(const std::string& name, InstanceAnswer answer) {
    auto claimed = claim_session_instance(name, {[answer] { return answer; },
                                                 [this](std::string message, HandOver hand_over) {
                                                   m_heard.set_value({std::move(message), hand_over});
                                                 }});
    EXPECT_TRUE(claimed) << claimed.error().message;
    if (claimed) m_instance = std::move(*claimed);
    EXPECT_TRUE(m_instance);
  }
  Heard heard() { return m_heard.get_future().get(); }

 private:
  std::promise<Heard> m_heard;
  std::unique_ptr<SessionInstance> m_instance;
};

// A later start's message written and its answer read by hand, without the acknowledgement.
std::string answer_without_acknowledging(const std::string& name, const std::string& message) {
  const Handle client(::CreateFileW(instance_pipe_name(name).c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr,
                                    OPEN_EXISTING, 0, nullptr));
  EXPECT_TRUE(client) << ::GetLastError();
  DWORD mode = PIPE_READMODE_MESSAGE;
  ::SetNamedPipeHandleState(client.get(), &mode, nullptr, nullptr);
  DWORD moved = 0;
  EXPECT_TRUE(::WriteFile(client.get(), message.data(), static_cast<DWORD>(message.size()), &moved, nullptr));
  char answer[16];
  if (!::ReadFile(client.get(), answer, sizeof answer, &moved, nullptr)) return "";
  return std::string(answer, moved);
}

// Regression: the first counted an answer merely written into the pipe as received, so a later start that had given
// up (and told its person that nothing answered) still brought the settings window up; and it answered "ok" up to
// the quit's last line; and while it still started a later start heard nothing and said that it did not answer. Now it
// acts on the later start's acknowledgement alone, and tells a start during its quit that it is ending, and one
// before its main loop runs that it is starting.
TEST(SessionInstanceHandOver, TheFirstActsOnlyOnTheAcknowledgementAndTellsThatItEnds) {
  const std::string name = "C:\\Users\\Ann\\AppData\\Local\\com.orivane.app-acknowledgement-test";
  {
    ListeningFirst first(name, InstanceAnswer::taken);
    EXPECT_EQ(answer_without_acknowledging(name, "C:\\gave-up"), "ok");
    const Heard heard = first.heard();
    EXPECT_EQ(heard.message, "C:\\gave-up");
    EXPECT_EQ(heard.hand_over, HandOver::abandoned);
  }
  {
    ListeningFirst first(name, InstanceAnswer::taken);
    const auto sent = send_to_session_instance(name, "C:\\waiting", testing_support::generous_deadline);
    ASSERT_TRUE(sent) << sent.error().message;
    EXPECT_EQ(*sent, InstanceReply::taken);
    const Heard heard = first.heard();
    EXPECT_EQ(heard.message, "C:\\waiting");
    EXPECT_EQ(heard.hand_over, HandOver::answered);
  }
  for (const auto& [answer, reply] : {std::pair{InstanceAnswer::ending, InstanceReply::ending},
                                      std::pair{InstanceAnswer::starting, InstanceReply::starting}}) {
    ListeningFirst first(name, answer);
    const auto sent = send_to_session_instance(name, "C:\\not-yet", testing_support::generous_deadline);
    ASSERT_TRUE(sent) << sent.error().message;
    EXPECT_EQ(*sent, reply);
  }
  const auto nobody = send_to_session_instance(name, "C:\\after-end", testing_support::generous_deadline);
  ASSERT_TRUE(nobody) << nobody.error().message;
  EXPECT_EQ(*nobody, InstanceReply::not_listening);
}

// Regression: the pipe had the default security, which lets every user of the machine read it, so another user
// could hold every hand-over shut. Its access list names this user alone.
TEST(SessionInstanceHandOver, ThePipeLetsThisUserAloneIn) {
  const std::string name = "C:\\Users\\Ann\\AppData\\Local\\com.orivane.app-access-test";
  ListeningFirst first(name, InstanceAnswer::taken);
  const Handle client(::CreateFileW(instance_pipe_name(name).c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr,
                                    OPEN_EXISTING, 0, nullptr));
  ASSERT_TRUE(client) << ::GetLastError();
  PACL list = nullptr;
  PSECURITY_DESCRIPTOR descriptor = nullptr;
  ASSERT_EQ(::GetSecurityInfo(client.get(), SE_KERNEL_OBJECT, DACL_SECURITY_INFORMATION, nullptr, nullptr, &list,
                              nullptr, &descriptor),
            static_cast<DWORD>(ERROR_SUCCESS));
  const SecurityDescriptor held(descriptor);
  ASSERT_NE(list, nullptr) << "no access list: everyone may open the pipe";
  ASSERT_EQ(list->AceCount, 1);
  void* entry = nullptr;
  ASSERT_TRUE(::GetAce(list, 0, &entry));
  const auto* allowed = static_cast<const ACCESS_ALLOWED_ACE*>(entry);
  EXPECT_EQ(allowed->Header.AceType, ACCESS_ALLOWED_ACE_TYPE);
  wchar_t* text = nullptr;
  ASSERT_TRUE(::ConvertSidToStringSidW(const_cast<DWORD*>(&allowed->SidStart), &text));
  const std::wstring sid(text);
  ::LocalFree(text);
  EXPECT_EQ(sid, wide(own_user_sid().value()));
}

// Regression: a program of low integrity of the same user (a sandboxed browser's) could open the pipe for reading,
// and hold it. The pipe is labelled medium integrity, with no reading or writing from below.
TEST(SessionInstanceHandOver, ThePipeIsClosedToTheUsersProgramsOfLowIntegrity) {
  const std::string name = "C:\\Users\\Ann\\AppData\\Local\\com.orivane.app-label-test";
  ListeningFirst first(name, InstanceAnswer::taken);
  const Handle client(::CreateFileW(instance_pipe_name(name).c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr,
                                    OPEN_EXISTING, 0, nullptr));
  ASSERT_TRUE(client) << ::GetLastError();
  PACL labels = nullptr;
  PSECURITY_DESCRIPTOR descriptor = nullptr;
  ASSERT_EQ(::GetSecurityInfo(client.get(), SE_KERNEL_OBJECT, LABEL_SECURITY_INFORMATION, nullptr, nullptr, nullptr,
                              &labels, &descriptor),
            static_cast<DWORD>(ERROR_SUCCESS));
  const SecurityDescriptor held(descriptor);
  ASSERT_NE(labels, nullptr) << "no integrity label: the system's default lets lower levels read";
  ASSERT_EQ(labels->AceCount, 1);
  void* entry = nullptr;
  ASSERT_TRUE(::GetAce(labels, 0, &entry));
  const auto* label = static_cast<const SYSTEM_MANDATORY_LABEL_ACE*>(entry);
  EXPECT_EQ(label->Header.AceType, SYSTEM_MANDATORY_LABEL_ACE_TYPE);
  EXPECT_EQ(label->Mask & (SYSTEM_MANDATORY_LABEL_NO_READ_UP | SYSTEM_MANDATORY_LABEL_NO_WRITE_UP),
            static_cast<DWORD>(SYSTEM_MANDATORY_LABEL_NO_READ_UP | SYSTEM_MANDATORY_LABEL_NO_WRITE_UP));
  wchar_t* text = nullptr;
  ASSERT_TRUE(::ConvertSidToStringSidW(const_cast<DWORD*>(&label->SidStart), &text));
  const std::wstring level(text);
  ::LocalFree(text);
  EXPECT_EQ(level, L"S-1-16-8192") << "medium";
}

// Regression: a pipe of the instance's name made first by another program (another user's: pipe names are
// machine-wide) made the first start say that Orivane ran as administrator. It says that the name is taken.
TEST(SessionInstanceHandOver, APipeOfThatNameMadeFirstByAnotherProgramIsTold) {
  const std::string name = "C:\\Users\\Ann\\AppData\\Local\\com.orivane.app-taken-name-test";
  const Handle squatter(::CreateNamedPipeW(instance_pipe_name(name).c_str(), PIPE_ACCESS_DUPLEX,
                                           PIPE_TYPE_MESSAGE | PIPE_READMODE_MESSAGE | PIPE_WAIT, 1, 0, 0, 0, nullptr));
  ASSERT_TRUE(squatter) << ::GetLastError();
  const auto claimed =
      claim_session_instance(name, {[] { return InstanceAnswer::taken; }, [](std::string, HandOver) {}});
  ASSERT_FALSE(claimed);
  EXPECT_EQ(claimed.error().code, error_code::name_taken) << claimed.error().message;
}

}  // namespace
}  // namespace orivane::platform::win32
