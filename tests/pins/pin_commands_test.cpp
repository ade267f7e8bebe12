/*
 * Exercises the commands for pins and desktop items as the pages call them, with JSON arguments in
 * and a value or a rejection text out. Each test builds its own desk, puts files and items into
 * the simulated world, and then checks the answer together with the saved pins, broadcasts,
 * launches or recycle bin. Items are known by a lower-case path, and an item can be in the model
 * while its file is gone, so many cases turn on which of the two is missing.
 */
#include <gtest/gtest.h>

#include "pins/pin_rules.hpp"
#include "support/desk_fixture.hpp"

namespace orivane::testing {
namespace {

// The ids in dock order, which lets a test compare placement without looking at names or targets.
std::vector<std::string> pin_ids(const config::Config& config) {
  std::vector<std::string> ids;
  for (const auto& pin : config.pins) ids.push_back(pin.id);
  return ids;
}

TEST(PinRules, TargetKeysNamesAndCleaning) {
  using pins::pin_target_key;
  // Two targets count as the same after trimming, with slashes turned to backslashes and the
  // path's case ignored. Arguments are only trimmed: their case can change what a program does, so
  // -X and -x stay different.
  EXPECT_EQ(pin_target_key(" C:/Tools/App.exe ", " -x "), pin_target_key("c:\\tools\\app.exe", "-x"));
  EXPECT_NE(pin_target_key("c:\\tools\\app.exe", "-X"), pin_target_key("c:\\tools\\app.exe", "-x"));
  EXPECT_EQ(*pins::validate_pin_name(std::string(45, 'a') + "  "), std::string(40, 'a'));
  // The limit of 40 counts characters and not bytes: six characters repeated seven times make 42,
  // and the last two are cut off. Cutting at 40 bytes would split a character, since each of these
  // takes three bytes in UTF-8.
  EXPECT_EQ(*pins::validate_pin_name(
                " 常用软件名称常用软件名称常用软件名称常用软件名称常用软件名称常用软件名称常用软件名称 "),
            "常用软件名称常用软件名称常用软件名称常用软件名称常用软件名称常用软件名称常用软件");
  // Replaces the check whether a target exists, so only the cleaning of the text is tested.
  const auto always = [](std::string_view) { return true; };
  // Outer blanks and the surrounding quotes go, the blank inside the path stays.
  EXPECT_EQ(*pins::validate_launch_target(R"(  "C:\a b\app.exe"  )", always), "C:\\a b\\app.exe");
  EXPECT_EQ(pins::default_pin_name("C:\\Tools\\app.exe"), "app");
  // A leading dot does not begin an extension; otherwise this name would come out empty.
  EXPECT_EQ(pins::default_pin_name("C:\\Tools\\.profile"), ".profile");
}

TEST(PinCommands, AddRefusalsLeaveThePinsAlone) {
  DeskFixture desk;
  desk.world.put("C:\\Tools\\app.exe", "");
  ASSERT_TRUE(desk.call("add_pin", R"({"path": "C:\\Tools\\app.exe"})").is_object());
  // Counted after the first pin was added, so any later change comes from a refused call.
  const int broadcasts = desk.broadcasts;
  // The second row also gives a path that exists, yet the answer is about the missing item, so
  // itemId is looked at before path. The last two rows show that a different spelling, a blank
  // name or blank arguments do not make a new pin.
  const std::pair<std::string_view, std::string_view> refusals[] = {
      {R"({})", "没有指定要添加的程序"},
      {R"({"itemId": "c:\\gone.txt", "path": "C:\\Tools\\app.exe"})", "该图标已不在桌面上，请刷新后重试"},
      {R"({"path": "  \"\"  "})", "启动目标不能为空"},
      {R"({"path": "C:\\Tools\\none.exe"})", "找不到启动目标：C:\\Tools\\none.exe"},
      {R"({"path": "c:/tools/APP.exe"})", "「app」已在常用栏中"},
      {R"({"path": "C:\\Tools\\app.exe", "name": "   ", "args": " "})", "「app」已在常用栏中"},
  };
  for (const auto& [args, text] : refusals) EXPECT_EQ(desk.call("add_pin", args), rejected(text)) << args;
  EXPECT_EQ(desk.config().pins.size(), 1u);
  EXPECT_EQ(desk.broadcasts, broadcasts);
}

// The fault: pinning a desktop shortcut whose program was already on the dock (or the program itself while a
// shortcut to it was pinned) added a second identical tile, since only the targets' texts were compared.
TEST(PinCommands, AddRefusesAProgramTheDockAlreadyStarts) {
  struct Case {
    std::string_view what;
    std::string_view pinned;  // add_pin's arguments of the pin already there
    std::string_view added;
    bool refused;
  };
  // The rows that pin a shortcut from the menu also name it "app", so every refusal can be
  // compared with the same text, which names the pin already there.
  const Case cases[] = {
      {"a shortcut to a pinned program", R"({"path": "C:\\Tools\\app.exe"})",
       R"({"itemId": "c:\\users\\user\\desktop\\app.lnk"})", true},
      {"a program a pinned shortcut starts, spelt otherwise", R"({"path": "C:\\Menu\\App.lnk", "name": "app"})",
       R"({"path": "c:/TOOLS/App.exe"})", true},
      {"a second shortcut to the program of a pinned one", R"({"path": "C:\\Menu\\App.lnk", "name": "app"})",
       R"({"itemId": "c:\\users\\user\\desktop\\app.lnk"})", true},
      {"a shortcut through a roundabout path", R"({"path": "C:\\Tools\\app.exe"})",
       R"({"path": "C:\\Menu\\Roundabout.lnk"})", true},
      {"a shortcut that adds arguments", R"({"path": "C:\\Tools\\app.exe"})",
       R"({"path": "C:\\Menu\\App Private.lnk"})", false},
      {"a shortcut to another program", R"({"path": "C:\\Tools\\app.exe"})", R"({"path": "C:\\Menu\\Other.lnk"})",
       false},
  };
  for (const auto& [what, pinned, added, refused] : cases) {
    // Each case needs an empty dock, since a pin left from an earlier one would change what counts
    // as a duplicate.
    DeskFixture desk;
    auto& shell = desk.world.platform().shell;
    desk.world.put("C:\\Tools\\app.exe", "");
    desk.world.put("C:\\Tools\\other.exe", "");
    // Puts a file into the menu folder before the shortcuts are written there; no case pins it.
    desk.world.put("C:\\Menu\\desktop.ini", "");
    ASSERT_TRUE(shell.write_shortcut("C:\\Users\\user\\Desktop\\App.lnk", {.target = "C:\\Tools\\app.exe"}));
    ASSERT_TRUE(shell.write_shortcut("C:\\Menu\\App.lnk", {.target = "c:\\tools\\APP.EXE"}));
    // Comes down to C:\Tools\app.exe once "." and "bin\.." are resolved. Nothing is put into a bin
    // folder, so the path must be compared in its resolved form.
    ASSERT_TRUE(shell.write_shortcut("C:\\Menu\\Roundabout.lnk", {.target = "C:\\Tools\\.\\bin\\..\\app.exe"}));
    // The same program with other arguments is a different launch, so this one may be pinned
    // beside the plain program.
    ASSERT_TRUE(
        shell.write_shortcut("C:\\Menu\\App Private.lnk", {.target = "C:\\Tools\\app.exe", .arguments = "-private"}));
    ASSERT_TRUE(shell.write_shortcut("C:\\Menu\\Other.lnk", {.target = "C:\\Tools\\other.exe"}));
    desk.add_item("C:\\Users\\user\\Desktop\\App.lnk", "App");
    ASSERT_TRUE(desk.call("add_pin", pinned).is_object()) << what;
    const auto answer = desk.call("add_pin", added);
    if (refused) {
      EXPECT_EQ(answer, rejected("「app」已在常用栏中")) << what;
    } else {
      EXPECT_TRUE(answer.at("id").is_string()) << what << ": " << answer;
    }
    // The count is checked as well as the answer, because a refusal that still saved the pin would
    // otherwise pass.
    EXPECT_EQ(desk.config().pins.size(), refused ? 1u : 2u) << what;
  }
}

// Index 0 puts a pin first, and an index beyond the end, here 99, puts it last instead of being
// refused. Without an index the name and target come from the desktop item.
TEST(PinCommands, AddPlacesPinsAndStopsAtSixtyFour) {
  DeskFixture desk;
  desk.add_item("C:\\Users\\user\\Desktop\\Notes.txt", "Notes");
  desk.world.put("C:\\Users\\user\\Desktop\\Notes.txt", "");
  const auto first = desk.call("add_pin", R"({"itemId": "c:\\users\\user\\desktop\\notes.txt"})");
  EXPECT_EQ(first.at("name"), "Notes");
  EXPECT_EQ(first.at("target"), "C:\\Users\\user\\Desktop\\Notes.txt");
  const auto front = desk.call("add_pin", R"({"path": "https://example.com", "name": "Site", "index": 0})");
  const auto back = desk.call("add_pin", R"({"path": "https://example.org", "index": 99})");
  EXPECT_EQ(pin_ids(desk.config()),
            (std::vector<std::string>{std::string(front.at("id").as_string()), std::string(first.at("id").as_string()),
                                      std::string(back.at("id").as_string())}));
  // Three pins are there already, so counting from 3 to 63 adds 61 and fills the dock to exactly
  // 64; the next add has to be refused. The addresses differ so that none is turned away as a
  // duplicate.
  for (int i = 3; i < 64; ++i) {
    ASSERT_TRUE(desk.call("add_pin", "{\"path\": \"https://example.com/" + std::to_string(i) + "\"}").is_object());
  }
  EXPECT_EQ(desk.call("add_pin", R"({"path": "https://new.example"})"), rejected("常用栏最多 64 个"));
}

TEST(PinCommands, UpdateKeepsOrRedrawsTheIcon) {
  DeskFixture desk;
  // The test keeps the receiving end of the icon queue, so it can see which pins ask for a new
  // icon. No worker takes the jobs, and each has to be received here.
  auto [sender, receiver] = core::unbounded_channel<scanner::IconBatch>();
  desk.state.icon_jobs.with([&jobs_sender = sender](auto& jobs) { jobs = std::move(jobs_sender); });
  desk.world.put("C:\\Tools\\a.exe", "");
  desk.world.put("C:\\Tools\\b.exe", "");
  const std::string a = std::string(desk.call("add_pin", R"({"path": "C:\\Tools\\a.exe"})").at("id").as_string());
  const std::string b = std::string(desk.call("add_pin", R"({"path": "C:\\Tools\\b.exe"})").at("id").as_string());
  // A job's key is the pin's id, a bar and the target in lower case. Both adds queued a job, and
  // both are taken out so that the later checks start from an empty queue.
  ASSERT_EQ(receiver.try_recv().value->front().key, a + "|c:\\tools\\a.exe");
  (void)receiver.try_recv();
  // Sets the icon by hand as if the job had been done, since nothing here draws one.
  desk.edit([](state::MainState& main) { main.config.pins[0].icon = "C:\\data\\icons\\a.png"; });
  desk.world.put("C:\\data\\icons\\a.png", "png");

  // Only the name changes, so the icon already drawn must survive the update.
  const auto renamed =
      desk.call("update_pin", "{\"id\": \"" + a + R"(", "name": "A", "target": "C:\\Tools\\a.exe", "args": ""})");
  EXPECT_EQ(renamed.at("icon"), "C:\\data\\icons\\a.png");
  EXPECT_FALSE(receiver.try_recv()) << "an unchanged target queues nothing";

  // The other pin's target in different case is still the same target, so the update is refused as
  // a duplicate.
  EXPECT_EQ(desk.call("update_pin", "{\"id\": \"" + a + R"(", "name": "A", "target": "c:\\tools\\B.exe", "args": ""})"),
            rejected("已有相同启动目标的常用软件"));
  EXPECT_EQ(desk.call("update_pin", R"({"id": "pin-gone", "name": "A", "target": "C:\\Tools\\a.exe", "args": "-x"})"),
            rejected("该常用软件已被移除"));

  // New arguments alone queue no icon job: the next job received below already belongs to the
  // other pin.
  const auto moved =
      desk.call("update_pin", "{\"id\": \"" + a + R"(", "name": "A", "target": "C:\\Tools\\a.exe", "args": "-x"})");
  EXPECT_EQ(moved.at("args"), "-x");
  const auto retargeted =
      desk.call("update_pin", "{\"id\": \"" + b + R"(", "name": "B", "target": "https://example.com", "args": ""})");
  EXPECT_TRUE(retargeted.at("icon").is_null());
  EXPECT_EQ(receiver.try_recv().value->front().key, b + "|https://example.com");
}

TEST(PinCommands, ReorderAndRemove) {
  DeskFixture desk;
  std::vector<std::string> ids;
  for (const char* site : {"a", "b", "c"}) {
    ids.emplace_back(
        desk.call("add_pin", std::string(R"({"path": "https://)") + site + ".example\"}").at("id").as_string());
  }
  // An unknown id and a repeated one are skipped. Pins that are not named keep their order behind
  // the named ones, so naming only the third gives third, first, second.
  EXPECT_TRUE(desk.call("reorder_pins", "{\"ids\": [\"" + ids[2] + "\", \"nope\", \"" + ids[2] + "\"]}").is_null());
  EXPECT_EQ(pin_ids(desk.config()), (std::vector<std::string>{ids[2], ids[0], ids[1]}));
  // With no ids every pin is unnamed, so the order stays as it was and no pin is lost.
  EXPECT_TRUE(desk.call("reorder_pins", R"({"ids": []})").is_null());
  EXPECT_EQ(pin_ids(desk.config()), (std::vector<std::string>{ids[2], ids[0], ids[1]}));
  const int broadcasts = desk.broadcasts;
  EXPECT_TRUE(desk.call("remove_pin", R"({"id": "nope"})").is_null());
  EXPECT_EQ(desk.broadcasts, broadcasts + 1) << "removing an unknown pin still broadcasts";
  EXPECT_TRUE(desk.call("remove_pin", "{\"id\": \"" + ids[0] + "\"}").is_null());
  EXPECT_EQ(pin_ids(desk.config()), (std::vector<std::string>{ids[2], ids[1]}));
}

TEST(ItemCommands, LaunchesAndTheirRefusals) {
  DeskFixture desk;
  desk.add_item("C:\\Users\\user\\Desktop\\Gone.txt", "Gone");
  // Three different refusals: an id not in the model, an item whose file is missing, and an
  // unknown pin. Only the second names a path, because only there is one known.
  EXPECT_EQ(desk.call("launch_item", R"({"id": "c:\\nothing"})"), rejected("该图标已不在桌面上，请刷新后重试"));
  EXPECT_EQ(desk.call("launch_item", R"({"id": "c:\\users\\user\\desktop\\gone.txt"})"),
            rejected("启动目标不存在：C:\\Users\\user\\Desktop\\Gone.txt"));
  EXPECT_EQ(desk.call("launch_pin", R"({"id": "pin-1"})"), rejected("该常用软件已被移除"));
  const std::string id =
      std::string(desk.call("add_pin", R"({"path": "https://example.com", "args": "x"})").at("id").as_string());
  EXPECT_TRUE(desk.call("launch_pin", "{\"id\": \"" + id + "\"}").is_null());
  // The same item can be launched as soon as its file exists, so existence is checked at each
  // launch.
  desk.world.put("C:\\Users\\user\\Desktop\\Gone.txt", "");
  EXPECT_TRUE(desk.call("launch_item", R"({"id": "c:\\users\\user\\desktop\\gone.txt"})").is_null());
  // One launch from the pin and one from the item; the refused calls left no record.
  EXPECT_EQ(desk.world.state().at("launches").as_array().size(), 2u);
}

TEST(ItemCommands, ActionsRecycleNeverDeleteAndIgnoreWhatTheyCannotDo) {
  DeskFixture desk;
  desk.world.put("C:\\Users\\user\\Desktop\\My Notes.txt", "keep me");
  desk.add_item("C:\\Users\\user\\Desktop\\My Notes.txt", "My Notes");
  desk.edit([](state::MainState& main) {
    // A shell object with no file behind it. Its id is the lower-case form of its path, as with
    // ordinary items.
    main.items["::{645ff040-5081-101b-9f08-00aa002f954e}"] =
        scanner::DesktopItem{.id = "::{645ff040-5081-101b-9f08-00aa002f954e}",
                             .path = "::{645FF040-5081-101B-9F08-00AA002F954E}",
                             .kind = "system"};
  });
  const std::string file = R"("id": "c:\\users\\user\\desktop\\my notes.txt")";
  const std::string shell = R"("id": "::{645ff040-5081-101b-9f08-00aa002f954e}")";
  // Every call answers null, even where nothing can be done: revealing or recycling a shell
  // object, an unknown action or an unknown id. The real recycle comes last, because the calls
  // before it still need the file.
  for (const auto& args :
       {"{" + file + R"(, "action": "reveal"})", "{" + shell + R"(, "action": "reveal"})",
        "{" + shell + R"(, "action": "recycle"})", "{" + shell + R"(, "action": "properties"})",
        "{" + file + R"(, "action": "rename"})", "{" + file + R"(, "action": ""})",
        std::string(R"({"id": "c:\\none", "action": "recycle"})"), "{" + file + R"(, "action": "recycle"})"}) {
    EXPECT_TRUE(desk.call("item_action", args).is_null()) << args;
  }
  // Some of the work may still be running on the pool after the answers came, so it has to finish
  // before the world is read.
  desk.app.blocking_pool().join();
  const auto state = desk.world.state();
  EXPECT_EQ(state.at("reveals").as_array().size(), 1u);
  EXPECT_EQ(state.at("reveals").as_array()[0].at("path"), "C:\\Users\\user\\Desktop\\My Notes.txt");
  EXPECT_EQ(state.at("properties_shown").as_array().size(), 1u);
  ASSERT_EQ(state.at("recycle_bin").as_array().size(), 1u);
  // The world records where the bin keeps a file relative to its own root, so the root is put in
  // front before looking on the real disk.
  const auto stored = desk.world.root() / std::string(state.at("recycle_bin").as_array()[0].at("stored").as_string());
  EXPECT_FALSE(desk.world.platform().files.exists("C:\\Users\\user\\Desktop\\My Notes.txt"));
  EXPECT_TRUE(std::filesystem::exists(stored)) << "the recycled file is kept in the bin";
}

// A recycle that failed was answered as done, so the page showed the item gone while it stayed on the desktop.
TEST(ItemCommands, AFailedRecycleIsReported) {
  DeskFixture desk;
  desk.add_item("C:\\Users\\user\\Desktop\\Vanished.txt", "Vanished");  // in the model, no longer on disk
  const auto answer =
      desk.call("item_action", R"({"id": "c:\\users\\user\\desktop\\vanished.txt", "action": "recycle"})");
  ASSERT_TRUE(answer.is_object()) << answer;
  // Only the beginning is compared, since the rest is the reason given by the system.
  EXPECT_TRUE(std::string(answer.at("error").as_string()).starts_with("无法移到回收站：")) << answer;
}

// A file the bin could not take was deleted for good with the fence reporting success, and a file in use was told
// as cancelled by the person. Each is refused with its own reason and stays where it was.
TEST(ItemCommands, ARecycleTheBinCannotTakeOrOfAFileInUseSaysWhyAndKeepsTheFile) {
  DeskFixture desk;
  // Adds a network drive that has no recycle bin and marks the report as held open by another
  // program, one cause for each case below.
  desk.world.edit([](boost::json::object& state) {
    auto& drives = state["drives"].as_array();
    drives.push_back({{"letter", "N"}, {"folder", "drives/n"}, {"kind", "network"}, {"recycle_bin", false}});
    state["held_open"] = boost::json::array{"c:\\users\\user\\desktop\\report.docx"};
  });
  // The new drive is backed by this folder on the real disk, which must exist before a file can be
  // written to it.
  std::filesystem::create_directories(desk.world.root() / "drives" / "n" / "Shared");
  auto& files = desk.world.platform().files;
  const struct {
    std::string path;
    std::string told;
  } cases[] = {
      {"N:\\Shared\\Big.iso", "无法移到回收站：“Big.iso”太大或所在的驱动器没有回收站，不能放入回收站；文件没有删除"},
      {"C:\\Users\\user\\Desktop\\Report.docx", "无法移到回收站：文件正被另一个程序使用"},
  };
  for (const auto& [path, told] : cases) {
    // Written before the recycle is tried, so that afterwards the content can prove the file was
    // neither deleted nor replaced. Being held open does not stop this write in the simulated
    // world.
    ASSERT_TRUE(files.write_file(path, "keep me"));
    desk.add_item(path, "item");
    const std::string id = core::winpath::path_id(path);
    // The arguments are serialized and not typed out, so that the backslashes in the id are
    // escaped correctly.
    EXPECT_EQ(desk.call("item_action", boost::json::serialize(boost::json::object{{"id", id}, {"action", "recycle"}})),
              rejected(told));
    const auto kept = files.read_file(path);
    EXPECT_TRUE(kept && *kept == "keep me") << path;
  }
  // Checked after both cases: a refusal must not leave a copy in the bin either.
  EXPECT_TRUE(desk.world.state().at("recycle_bin").as_array().empty());
}

// An open that failed was answered as done, so opening a fence's item that cannot be opened showed nothing.
TEST(ItemCommands, AFailedOpenIsReported) {
  DeskFixture desk;
  desk.add_item("C:\\Users\\user\\Desktop\\Vanished.txt", "Vanished");  // in the model, no longer on disk
  EXPECT_EQ(desk.call("item_action", R"({"id": "c:\\users\\user\\desktop\\vanished.txt", "action": "open"})"),
            rejected("启动目标不存在：C:\\Users\\user\\Desktop\\Vanished.txt"));
  // The missing file is noticed before anything is started, so no launch may be recorded.
  EXPECT_TRUE(desk.world.state().at("launches").as_array().empty());
}

}  // namespace
}  // namespace orivane::testing
