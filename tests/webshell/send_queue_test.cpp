#include "webshell/bridge/send_queue.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace orivane::webshell::bridge {
namespace {

// One step against a queue bounded to 3 replies and events or 10 bytes of them.
struct Step {
  enum class Kind { push, refused_push, snapshot, pop, clear } kind;
  std::string text;
  std::string name = {};
};
Step push(std::string text) { return {Step::Kind::push, std::move(text)}; }
Step refused(std::string text) { return {Step::Kind::refused_push, std::move(text)}; }
Step snapshot(std::string name, std::string text) { return {Step::Kind::snapshot, std::move(text), std::move(name)}; }
// The message the pop gives, "" for none.
Step pop(std::string text) { return {Step::Kind::pop, std::move(text)}; }

TEST(SendQueue, SendsRepliesFirstKeepsTheNewestSnapshotPerNameAndRefusesPastItsBounds) {
  struct Case {
    const char* name;
    std::vector<Step> steps;
  };
  const Case cases[] = {
      {"replies and events in order", {push("a"), push("b"), pop("a"), pop("b"), pop("")}},
      {"a newer snapshot replaces the waiting one",
       {snapshot("state", "s1"), snapshot("state", "s2"), snapshot("state", "s3"), pop("s3"), pop("")}},
      {"replies overtake a snapshot queued before them", {snapshot("state", "s1"), push("r"), pop("r"), pop("s1")}},
      {"each name keeps its newest, the oldest name first",
       {snapshot("state", "s1"), snapshot("tray", "t1"), snapshot("state", "s2"), pop("s2"), pop("t1"), pop("")}},
      {"a fourth waiting message is refused", {push("a"), push("b"), push("c"), refused("d"), pop("a"), pop("b")}},
      {"bytes past the bound are refused once something waits", {push("123456"), refused("12345"), push("1234")}},
      {"one message larger than the bound is taken alone",
       {push("longer than ten"), refused("a"), pop("longer than ten"), push("a")}},
      {"snapshots never count against the bounds",
       {snapshot("state", "a large snapshot"), push("a"), push("b"), push("c")}},
      {"popped messages free their room", {push("a"), push("b"), push("c"), pop("a"), push("d")}},
      {"cleared, nothing waits", {push("a"), snapshot("state", "s"), Step{Step::Kind::clear, ""}, pop("")}},
  };
  for (const auto& [name, steps] : cases) {
    SendQueue queue({.messages = 3, .bytes = 10});
    for (const auto& step : steps) {
      const auto message = std::make_shared<const std::string>(step.text);
      switch (step.kind) {
        case Step::Kind::push:
        case Step::Kind::refused_push:
          EXPECT_EQ(queue.push(message), step.kind == Step::Kind::push) << name << ": " << step.text;
          break;
        case Step::Kind::snapshot:
          queue.push_snapshot(step.name, message);
          break;
        case Step::Kind::pop: {
          const auto popped = queue.pop();
          EXPECT_EQ(popped ? *popped : "", step.text) << name;
          break;
        }
        case Step::Kind::clear:
          queue.clear();
          break;
      }
    }
  }
}

TEST(SendQueue, ManySnapshotsToAPageThatReadsNothingKeepOne) {
  SendQueue queue;
  for (int n = 0; n < 1000; ++n) queue.push_snapshot("state", std::make_shared<const std::string>(64 << 10, 'x'));
  EXPECT_EQ(queue.waiting_bytes(), std::size_t{64 << 10});
}

}  // namespace
}  // namespace orivane::webshell::bridge
