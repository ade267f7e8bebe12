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
// "ending" or "silent" (nobody listens). Past its end the script repeats its last claim and hand-over.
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
};

TEST(LaterStart, WaitsForAnEndingHolderAndClaimsOnceItEnded) {
  const std::vector<RoleCase> cases{
      {"the instance is free", {"free"}, milliseconds(0), milliseconds(0), InstanceRole::first},
      {"the holder takes the hand-over",
       {"held", "taken"},
       milliseconds(0),
       milliseconds(0),
       InstanceRole::handed_over},
      // The fault: the holder answered "ok" until the quit's last line, and the later start ended with nothing.
      {"the holder is ending and then ends",
       {"held", "ending", "held", "held", "free"},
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
                                return heard == "taken"    ? InstanceReply::taken
                                       : heard == "ending" ? InstanceReply::ending
                                                           : InstanceReply::not_listening;
                              }};
    const auto role = find_instance_role(steps, test.answer_within, test.end_within);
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
