/*
 * Tests the host in-process: requests are written as protocol lines, handed to host.serve and the
 * replies parsed back. A listing is kept under a token, and an invoke runs only while its token
 * and path match the kept menu. Further tests cover merging own entries into a native menu, who
 * holds the foreground afterwards, and the host's loop, which runs on a second thread and takes
 * its time from a manual clock.
 */
#include "shellmenu/host.hpp"

#include <gtest/gtest.h>

#include <boost/json/serialize.hpp>
#include <future>
#include <sstream>

#include "core/manual_clock.hpp"
#include "shellmenu/menu_world.hpp"

namespace orivane::shellmenu {
namespace {

using testing::icon_folder;
using testing::MenuWorld;
using testing::note_path;

class HostTest : public ::testing::Test {
 protected:
  // Goes through the written form of the request, so the tests depend on writer, parser and host
  // agreeing.
  Response ask(const Request& request) { return ask_line(write_request(request)); }
  Response ask_line(std::string_view line) {
    auto reply = read_response(host.serve(line));
    EXPECT_TRUE(reply) << reply.error().message;
    // An unreadable reply is recorded as a failure and replaced by an empty Response, so the rest
    // of the test still runs.
    return reply ? *reply : Response{};
  }
  std::uint32_t id_of(const std::vector<ShellItem>& items, std::string_view label) {
    for (const auto& item : items) {
      if (item.label == label) return item.id;
    }
    ADD_FAILURE() << "no entry " << label;
    return 0;
  }

  MenuWorld world;
  // "77" is the first part of the tokens, so the first listing is "77-1".
  ShellMenuHost host{world.platform().context_menus, world.platform().files, icon_folder, "77"};
};

TEST_F(HostTest, InvokesRunAgainstTheListedMenuOnlyWhileItIsTheKeptOne) {
  // Uses the very token the first listing will get, so the refusal comes from having no kept menu
  // and not from a wrong token.
  const auto before = ask(InvokeRequest{3, 10, 20, note_path, "77-1"});
  EXPECT_FALSE(before.ok);
  EXPECT_EQ(before.error, stale_menu_text);

  const auto listed = ask(ItemsRequest{note_path, false});
  ASSERT_TRUE(listed.ok) << listed.error;
  // The refused invoke above did not use up a number.
  EXPECT_EQ(listed.token, "77-1");
  const auto copy = id_of(listed.items, "复制");
  const auto open = id_of(listed.items, "打开");

  EXPECT_TRUE(ask(InvokeRequest{copy, 10, 20, note_path, listed.token}).ok);
  // The kept menu outlives an invoke, so the same token works again. Coordinates may be negative.
  EXPECT_TRUE(ask(InvokeRequest{open, -5, 6, note_path, listed.token}).ok);
  // The copy id is valid in these three requests; what is wrong is the token, the path, or both.
  const Response refused[] = {
      ask(InvokeRequest{copy, 1, 1, note_path, "77-0"}),                                    // an earlier listing
      ask(InvokeRequest{copy, 1, 1, "C:\\Users\\user\\Desktop\\other.txt", listed.token}),  // another item
      ask(InvokeRequest{copy, 1, 1, "", ""}),                                               // a bare id
  };
  for (const auto& reply : refused) EXPECT_EQ(reply.error, stale_menu_text);

  const auto runs = world.invocations();
  // The three refused requests ran nothing.
  ASSERT_EQ(runs.size(), 2u);
  EXPECT_EQ(runs[0].at("verb"), "copy");
  EXPECT_EQ(runs[0].at("path"), note_path);
  EXPECT_EQ(runs[0].at("point"), (boost::json::array{10, 20}));
  EXPECT_EQ(runs[0].at("shift"), false);
  EXPECT_EQ(runs[1].at("verb"), "open");

  // The page renames; the host only says so.
  const auto rename = ask(InvokeRequest{id_of(listed.items, "重命名"), 0, 0, note_path, listed.token});
  EXPECT_TRUE(rename.ok);
  EXPECT_EQ(rename.verb, "rename");
  EXPECT_EQ(world.invocations().size(), 2u);

  // A native menu drops the kept one.
  ask(NativeRequest{note_path, false, 0, 0, {}});
  // The same id, path and token ran the command earlier in this test.
  EXPECT_EQ(ask(InvokeRequest{copy, 1, 1, note_path, listed.token}).error, stale_menu_text);
}

TEST_F(HostTest, FailuresBecomeReplyTextsAndTheHostGoesOn) {
  // rfind from position 0 returning 0 means "starts with". The text inside the bracket is left
  // open.
  EXPECT_EQ(ask(ItemsRequest{"Q:\\nowhere.txt", false}).error.rfind("找不到 Q:\\nowhere.txt（", 0), 0u);
  world.script_key("behaviour", R"({".txt": {"fail": "处理程序出错"}})");
  EXPECT_EQ(ask(ItemsRequest{note_path, false}).error, "读取系统右键菜单失败：处理程序出错");
  world.script_key("behaviour", "{}");
  // script replaces the whole menu state. Here the failure belongs to the command and not to
  // building the menu, so listing works and only the invoke fails, with a different lead text.
  world.script(R"({"types": {".txt": [{"text": "坏的", "verb": "bad", "fail": "拒绝访问。"}]}})");
  const auto listed = ask(ItemsRequest{note_path, false});
  const auto bad = ask(InvokeRequest{id_of(listed.items, "坏的"), 0, 0, note_path, listed.token});
  EXPECT_FALSE(bad.ok);
  EXPECT_EQ(bad.error, "执行失败：拒绝访问。");

  // An empty line, cut-off JSON, an items request without its fields, and an array. Even these
  // must get a readable reply, since ask_line reports a failure otherwise.
  for (const char* line : {"", "{", R"({"op":"items"})", "[]"}) {
    const auto reply = ask_line(line);
    EXPECT_FALSE(reply.ok) << line;
    EXPECT_FALSE(reply.error.empty()) << line;
  }
  EXPECT_TRUE(ask(ItemsRequest{note_path, false}).ok);
}

// A behaviour run once leaves the world's other behaviours as they were written.
TEST_F(HostTest, ABehaviourRunOnceIsTakenOutAndTheOthersStay) {
  // The folder entry does not apply to a text file. The other two do, and both are marked once.
  world.script_key("behaviour", R"({"folder": {"delay_ms": 1}, ".txt": {"fail": "只此一次", "once": true},
                                   "*": {"delay_ms": 1, "fail": "从不", "once": true}})");
  // The item's own type runs before every item's handlers, and its failure ends the build.
  EXPECT_EQ(ask(ItemsRequest{note_path, false}).error, "读取系统右键菜单失败：只此一次");
  // Only the .txt entry is gone. The "*" entry is also marked once, but the .txt failure ended the
  // build before it ran, so it is still waiting.
  EXPECT_EQ(boost::json::serialize(world.state().at("context_menus").at("behaviour")),
            R"({"folder":{"delay_ms":1},"*":{"delay_ms":1,"fail":"从不","once":true}})");
}

// What a merge leaves behind: the top-level texts with "-" for a separator, and the keys returned
// by merge_extra_items.
struct Merged {
  std::vector<std::string> texts;
  std::vector<std::string> keys;
};

// Builds a fresh menu for the note, merges the extras into it in place and reads the top level
// back. Submenu entries show up only through their keys.
Merged merged(MenuWorld& world, const std::vector<ExtraItem>& extra) {
  auto& menus = world.platform().context_menus;
  auto built = menus.build(note_path, false);
  Merged out;
  out.keys = merge_extra_items(menus, *built.menu, extra);
  for (int i = 0; i < menus.count(built.menu->menu()); ++i) {
    const auto entry = menus.entry(built.menu->menu(), i);
    out.texts.push_back(entry->separator ? "-" : entry->text);
  }
  return out;
}

TEST(MergeExtraItems, OwnEntriesGoBeforePropertiesBetweenSeparators) {
  MenuWorld world;
  const std::vector<ExtraItem> extra{{"0", "固定 & 收藏", false, {}},
                                     {"1", "移到", false, {{"1.0", "甲", false, {}}, {"1.1", "乙", false, {}}}}};
  world.script(R"({"types": {"*": [{"text": "打开", "verb": "open"}, {"text": "属性", "verb": "properties"}]}})");
  auto with = merged(world, extra);
  // The ampersand is doubled because a single one in a Windows menu text marks the access key and
  // would not be shown.
  EXPECT_EQ(with.texts, (std::vector<std::string>{"打开", "-", "固定 && 收藏", "移到", "-", "属性"}));
  // Key "1" is missing because that entry only opens a submenu; the keys are those of entries that
  // can be chosen, in menu order.
  EXPECT_EQ(with.keys, (std::vector<std::string>{"0", "1.0", "1.1"}));

  world.script(R"({"types": {"*": [{"text": "打开", "verb": "open"}]}})");
  EXPECT_EQ(merged(world, extra).texts, (std::vector<std::string>{"打开", "-", "固定 && 收藏", "移到"}))
      << "without properties the own entries end the menu, with no separator after them";

  world.script(R"({"types": {"*": [{"text": "属性", "verb": "properties"}]}})");
  // With nothing in front of the own entries there is no separator before them either.
  EXPECT_EQ(merged(world, extra).texts, (std::vector<std::string>{"固定 && 收藏", "移到", "-", "属性"}));
  // No extras means that no separator is added.
  EXPECT_EQ(merged(world, {}).texts, (std::vector<std::string>{"属性"}));
}

TEST_F(HostTest, ANativeMenuRunsTheScriptedChoiceAndGivesTheForegroundBack) {
  auto& windows = world.platform().windows;
  const auto fence_page = windows.create_window({"Chrome_WidgetWin_1", "Orivane", {0, 0, 100, 100}, 0, 0, true});
  ASSERT_TRUE(fence_page);
  ASSERT_TRUE(windows.set_foreground(*fence_page));
  const auto before = windows.foreground();
  ASSERT_EQ(before, *fence_page);
  const std::vector<ExtraItem> extra{{"0", "固定", false, {}}, {"2", "移到", false, {{"2.1", "乙", false, {}}}}};

  // The choice is JSON text, hence the inner quotes. It can be an entry's text or a verb, and null
  // closes the menu without choosing.
  world.script_key("choice", R"("乙")");
  const auto own = ask(NativeRequest{note_path, false, 40, 50, extra});
  EXPECT_TRUE(own.ok);
  // The host does not act on an own entry; it replies with the key, here of the entry nested in
  // the second extra.
  EXPECT_EQ(own.extra, "2.1");
  EXPECT_EQ(windows.foreground(), before);

  world.script_key("choice", R"("copy")");
  world.script_key("shift", "true");
  const auto shell = ask(NativeRequest{note_path, true, 40, 50, extra});
  EXPECT_TRUE(shell.ok);
  // The host ran the shell command itself, so nothing is left for the caller to do.
  EXPECT_FALSE(shell.extra);
  EXPECT_FALSE(shell.verb);
  const auto runs = world.invocations();
  // One run, not two: choosing the own entry did not reach the shell menu.
  ASSERT_EQ(runs.size(), 1u);
  EXPECT_EQ(runs[0].at("point"), (boost::json::array{40, 50}));
  EXPECT_EQ(runs[0].at("shift"), true);
  // A command that ran keeps the foreground it may have taken: the host's window here.
  EXPECT_EQ(windows.foreground(), world.platform().context_menus.owner_window());

  world.script_key("choice", "null");
  const auto dismissed = ask(NativeRequest{note_path, false, 0, 0, extra});
  // Closing the menu without a choice is a success with nothing in it, not an error.
  EXPECT_TRUE(dismissed.ok);
  EXPECT_FALSE(dismissed.extra);
  EXPECT_FALSE(dismissed.verb);
}

class HostLoopTest : public HostTest {
 protected:
  // Runs the loop on its own thread until it returns.
  std::future<void> start() {
    // The future's destructor waits for the loop, so a test must bring the loop to its end before
    // it returns. The loop writes to out on its thread; read it only after the future is ready.
    return std::async(std::launch::async, [this] { host.run(lines, out, nullptr, clock); });
  }
  // Waits until the loop sits in a timed wait before moving the clock, or the step could pass
  // before the wait begins and count for nothing.
  void idle(std::chrono::steady_clock::duration step) {
    clock.await_timed_waits(1);
    clock.advance(step);
  }

  core::ManualClock clock;
  // Must be declared before sender and lines, which refer into it, and after the clock it is built
  // with.
  std::pair<core::Sender<std::string>, core::Receiver<std::string>> channel =
      core::unbounded_channel<std::string>(clock);
  core::Sender<std::string>& sender = channel.first;
  core::Receiver<std::string>& lines = channel.second;
  std::ostringstream out;
};

TEST_F(HostLoopTest, EndsAfterThirtyIdleSecondsUnlessItsOwnWindowIsVisible) {
  auto loop = start();
  idle(std::chrono::seconds(30));
  // This wait is in real time and does not move the manual clock.
  EXPECT_EQ(loop.wait_for(std::chrono::milliseconds(50)), std::future_status::timeout) << "30 s is not more than 30 s";

  auto& windows = world.platform().windows;
  const auto dialog = windows.create_window({"#32770", "属性", {0, 0, 10, 10}, 0, 0, true});
  ASSERT_TRUE(dialog);
  // Now 35 seconds without a request, past the limit, so only the visible window keeps the loop
  // going.
  idle(std::chrono::seconds(5));
  EXPECT_EQ(loop.wait_for(std::chrono::milliseconds(50)), std::future_status::timeout);
  ASSERT_TRUE(windows.destroy_window(*dialog));
  // A small step is enough: the loop looks again and finds the idle time long past and the window
  // gone. The window only held off the end; it did not restart the count.
  idle(std::chrono::milliseconds(30));
  EXPECT_EQ(loop.wait_for(std::chrono::seconds(10)), std::future_status::ready);
}

TEST_F(HostLoopTest, EndsAtTheEndOfInputAfterAnsweringWhatCame) {
  auto loop = start();
  sender.send("nonsense");
  sender.send(write_request(ItemsRequest{note_path, false}));
  // Closing does not drop lines already queued; both must be answered before the loop ends.
  sender.close();
  EXPECT_EQ(loop.wait_for(std::chrono::seconds(10)), std::future_status::ready);
  std::istringstream replies(out.str());
  std::string first;
  std::string second;
  std::getline(replies, first);
  std::getline(replies, second);
  // Replies come one to a line in the order of the requests, and the bad line does not stop the
  // next.
  EXPECT_FALSE(read_response(first)->ok);
  EXPECT_TRUE(read_response(second)->ok);
}

}  // namespace
}  // namespace orivane::shellmenu
