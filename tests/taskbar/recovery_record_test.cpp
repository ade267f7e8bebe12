#include "taskbar/recovery_record.hpp"

#include <gtest/gtest.h>

#include "taskbar_world.hpp"

namespace orivane::taskbar {
namespace {

Recovery sample() {
  return {
      {{0x10010, 4120, "Shell_TrayWnd", {0, 1032, 1920, 1080}, true, platform::RegionWords{32, 1, 0, 0, 0, 0, 0, 0}},
       {0x10040, 4120, "Shell_SecondaryTrayWnd", {-1280, 0, 0, 40}, false, std::nullopt}},
      3};
}

constexpr std::string_view sample_text =
    R"({"windows":[{"handle":65552,"process":4120,"class":"Shell_TrayWnd","rect":[0,1032,1920,1080],"visible":true,)"
    R"("region":[32,1,0,0,0,0,0,0]},{"handle":65600,"process":4120,"class":"Shell_SecondaryTrayWnd",)"
    R"("rect":[-1280,0,0,40],"visible":false,"region":null}],"appbar_state":3})";

bool same(const Recovery& a, const Recovery& b) { return recovery_text(a) == recovery_text(b); }

TEST(RecoveryRecord, WritesOneCompactLineInKeyOrder) { EXPECT_EQ(recovery_text(sample()), sample_text); }

TEST(RecoveryRecord, ReadsOtherKeyOrdersExtraKeysAndBlanksTheSame) {
  const std::string_view texts[] = {
      sample_text,
      R"( { "appbar_state" : 3 , "extra": {"x": [1]}, "windows" : [
          {"region":[32,1,0,0,0,0,0,0],"visible":true,"rect":[0,1032,1920,1080],"class":"Shell_TrayWnd","process":4120,"handle":65552,"note":"x"},
          {"handle":65600,"process":4120,"class":"Shell_SecondaryTrayWnd","rect":[-1280,0,0,40],"visible":false} ] } )",
  };
  for (const auto text : texts) {
    const auto read = read_recovery(text);
    ASSERT_TRUE(read) << read.error().message;
    EXPECT_TRUE(same(*read, sample()));
  }
}

TEST(RecoveryRecord, AbsentAppBarStateReadsAsNone) {
  for (const auto text : {R"({"windows":[]})", R"({"windows":[],"appbar_state":null})"}) {
    const auto read = read_recovery(text);
    ASSERT_TRUE(read);
    EXPECT_FALSE(read->appbar_state.has_value());
  }
}

TEST(RecoveryRecord, RefusesDamagedRecordsWithTheReadersText) {
  const std::string window = R"("handle":1,"process":2,"class":"Shell_TrayWnd","rect":[0,0,1,1])";
  const struct {
    std::string text;
    std::string reason;
  } cases[] = {
      {R"({"windows":[{)" + window + "}]}", "missing field `visible`"},
      {R"({"appbar_state":1})", "missing field `windows`"},
      {R"({"windows":[{)" + window + R"(,"visible":true,"visible":false}]})", "duplicate field `visible`"},
      {R"({"windows":[{"handle":1,"process":2,"class":"x","rect":[0,0,1],"visible":true}]})", "invalid length 3"},
      {R"({"windows":[{"handle":1,"process":2,"class":"x","rect":[0,0,1,1,1],"visible":true}]})", "trailing"},
      {R"({"windows":[{"handle":1,"process":4294967296,"class":"x","rect":[0,0,1,1],"visible":true}]})",
       "invalid value"},
      {R"({"windows":[{"handle":-1,"process":2,"class":"x","rect":[0,0,1,1],"visible":true}]})", "invalid value"},
      {R"({"windows":[{)" + window + R"(,"visible":"yes"}]})", "invalid type"},
      {R"({"windows":[{)" + window + R"(,"visible":true,"region":[-1]}]})", "invalid value"},
      {R"({"windows":[],"appbar_state":1.5})", "invalid type"},
      {R"({"windows":[)", "line 1"},
  };
  for (const auto& c : cases) {
    const auto read = read_recovery(c.text);
    ASSERT_FALSE(read) << c.text;
    EXPECT_NE(read.error().message.find(c.reason), std::string::npos) << c.text << " → " << read.error().message;
  }
}

TEST(RecoveryRecord, WriteGoesThroughTheTmpTwinAndReplacesTheRecord) {
  testing::TaskbarWorld world;
  const std::string path = "C:\\Data\\taskbar-recovery.json";
  world.put("C:\\Data\\taskbar-recovery.json", "old");
  world.put("C:\\Data\\taskbar-recovery.tmp", "left by a failed write");
  ASSERT_TRUE(write_taskbar_recovery(world.platform().files, path, sample()));
  EXPECT_EQ(*world.platform().files.read_file(path), sample_text);
  EXPECT_FALSE(std::filesystem::exists(world.host("C:\\Data\\taskbar-recovery.tmp")));
}

}  // namespace
}  // namespace orivane::taskbar
