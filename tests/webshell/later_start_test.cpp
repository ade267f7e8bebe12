// How a later start finds its role, by the holder's replies: a script of what each claim and hand-over finds.
#include "webshell/services/later_start.hpp"

#include <gtest/gtest.h>

#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "platform/types.hpp"

namespace orivane::webshell {
namespace {

using platform::InstanceReply;
using std::chrono::milliseconds;

// One step's outcome: a claim found the instance free ("free") or held ("held"); a hand-over heard "taken",
// "starting", "ending" or "silent" (nobody listens). Past its end the script repeats its last claim and hand-over.
struct Script {
  std::deque<std::string> steps;
  std::string last_claim = "held";
  std::string last_send = "silent";
  std::string trail;

  std::string next(std::string& last) {
    if (!steps.empty()) {
      last = steps.front();
      steps.pop_front();
    }
    trail += last + " ";
    return last;
  }
};

struct RoleCase {
  std::string name;
  std::deque<std::string> steps;
  milliseconds answer_within;
  milliseconds end_within;
  std::optional<InstanceRole> role;  // none: fails with `code`
  int code = 0;
  milliseconds start_within = milliseconds(0);
};

constexpr milliseconds long_bound(60'000);

// Regression: beside a first still starting (its main loop not yet run: the logon start and a click on the
// shortcut), a later start waited 5 s for an answer that could not come and said "没有应答"; and of two starts told
// "ending", the one that lost the claim to the other only claimed again and said "正在退出，但 15 秒后仍没有结束" while
// Orivane ran. Now "starting" is waited for within its own bound, and a failed claim is followed by a hand-over.
TEST(LaterStart, WaitsForAStartingOrEndingHolderAndHandsOverToANewHolder) {
  const std::vector<RoleCase> cases{
      {"the instance is free", {"free"}, milliseconds(0), milliseconds(0), InstanceRole::first},
      {"the holder takes the hand-over",
       {"held", "taken"},
       milliseconds(0),
       milliseconds(0),
       InstanceRole::handed_over},
      // The fault: the holder answered "ok" until the quit's last line, and the later start ended with nothing.
      {"the holder is ending and then ends",
       {"held", "ending", "held", "ending", "free"},
       milliseconds(0),
       milliseconds(60'000),
       InstanceRole::first},
      {"the holder stopped listening at its end",
       {"held", "silent", "held", "silent", "free"},
       milliseconds(60'000),
       milliseconds(0),
       InstanceRole::first},
      {"the holder is ending and does not end",
       {"held", "ending", "held"},
       milliseconds(60'000),
       milliseconds(0),
       std::nullopt,
       platform::error_code::shutdown_in_progress},
      {"the holder is ending, and another later start claims first and takes the hand-over",
       {"held", "ending", "held", "ending", "held", "taken"},
       milliseconds(0),
       long_bound,
       InstanceRole::handed_over},
      {"the holder is ending, and another later start claims first and is still starting",
       {"held", "ending", "held", "starting", "held", "starting", "held", "taken"},
       milliseconds(0),
       long_bound,
       InstanceRole::handed_over,
       0,
       long_bound},
      {"the holder is still starting, past the answer's bound, and then runs",
       {"held", "starting", "held", "starting", "held", "starting", "held", "taken"},
       milliseconds(0),
       milliseconds(0),
       InstanceRole::handed_over,
       0,
       long_bound},
      {"the holder is still starting and ends meanwhile",
       {"held", "starting", "held", "silent", "free"},
       milliseconds(0),
       milliseconds(0),
       InstanceRole::first,
       0,
       long_bound},
      {"the holder is still starting past the start's bound",
       {"held", "starting"},
       long_bound,
       long_bound,
       std::nullopt,
       platform::error_code::timeout},
      {"nobody listens beside a held instance",
       {"held", "silent"},
       milliseconds(0),
       milliseconds(60'000),
       std::nullopt,
       platform::error_code::timeout},
  };
  for (const auto& test : cases) {
    Script script{test.steps};
    const InstanceSteps steps{[&]() -> core::Result<bool> { return script.next(script.last_claim) == "free"; },
                              [&](milliseconds) -> core::Result<InstanceReply> {
                                const std::string heard = script.next(script.last_send);
                                if (heard == "taken") return InstanceReply::taken;
                                if (heard == "starting") return InstanceReply::starting;
                                return heard == "ending" ? InstanceReply::ending : InstanceReply::not_listening;
                              }};
    const auto role = find_instance_role(steps, {test.answer_within, test.start_within, test.end_within});
    SCOPED_TRACE(test.name + ": " + script.trail);
    if (test.role) {
      ASSERT_TRUE(role) << role.error().message;
      EXPECT_EQ(*role, *test.role);
      EXPECT_TRUE(script.steps.empty()) << "steps left";
    } else {
      ASSERT_FALSE(role);
      EXPECT_EQ(role.error().code, test.code) << role.error().message;
    }
  }
}

}  // namespace
}  // namespace orivane::webshell
