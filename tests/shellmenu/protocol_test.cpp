/*
 * Fixes the line format in which client and host talk. Writers put out compact text with keys in a
 * set order, so their tests compare whole strings. Requests are parsed strictly, with errors that
 * name the field or type at fault, while replies may lack keys or carry unknown ones. In both
 * directions a repeated key or a line that is not an object is refused.
 */
#include "shellmenu/protocol.hpp"

#include <gtest/gtest.h>

namespace orivane::shellmenu {
namespace {

TEST(ShellMenuWriters, WriteEveryKeyInOrderCompactlyWithUtf8Unescaped) {
  // The values after the icon path are disabled, checked, separator and children.
  ShellItem open{7, "打开", "Ctrl+O", "open", std::string("C:\\d\\menu-icons\\00ff.png"), false, true, false, {}};
  ShellItem line;
  line.separator = true;
  // For the child, {} is the absent icon and true is disabled; the members left out keep their
  // defaults.
  ShellItem send{0, "发送到", "", "", std::nullopt, false, false, false, {ShellItem{9, "A \"q\"", "", "", {}, true}}};
  std::string out;
  write_menu_items({open, line, send}, out);
  // Keys holding defaults are written too: a missing icon is null and no children is [].
  // Backslashes and quotes are escaped, while Chinese text stays as it is.
  EXPECT_EQ(
      out,
      R"([{"id":7,"label":"打开","hint":"Ctrl+O","verb":"open","icon":"C:\\d\\menu-icons\\00ff.png",)"
      R"("disabled":false,"checked":true,"separator":false,"children":[]},)"
      R"({"id":0,"label":"","hint":"","verb":"","icon":null,"disabled":false,"checked":false,"separator":true,"children":[]},)"
      R"({"id":0,"label":"发送到","hint":"","verb":"","icon":null,"disabled":false,"checked":false,"separator":false,)"
      R"("children":[{"id":9,"label":"A \"q\"","hint":"","verb":"","icon":null,"disabled":true,"checked":false,)"
      R"("separator":false,"children":[]}]}])");

  std::string extra;
  write_extra_items({{"2", "移到", false, {{"2.0", "A", true, {}}}}}, extra);
  // Children are written in the same form as their parent.
  EXPECT_EQ(
      extra,
      R"([{"key":"2","label":"移到","disabled":false,"children":[{"key":"2.0","label":"A","disabled":true,"children":[]}]}])");
  std::string empty;
  write_menu_items({}, empty);
  EXPECT_EQ(empty, "[]");
}

TEST(ShellMenuWriters, RequestsPutOpFirstAndReplyKeysInOrder) {
  EXPECT_EQ(write_request(ItemsRequest{"C:\\a.txt", true}), R"({"op":"items","path":"C:\\a.txt","extended":true})");
  // Unlike the id, the coordinates are signed.
  EXPECT_EQ(write_request(InvokeRequest{3, -10, 20, "C:\\a.txt", "9-1"}),
            R"({"op":"invoke","id":3,"x":-10,"y":20,"path":"C:\\a.txt","token":"9-1"})");
  EXPECT_EQ(
      write_request(NativeRequest{"C:\\a", false, 1, 2, {{"0", "固定", false, {}}}}),
      R"({"op":"native","path":"C:\\a","extended":false,"x":1,"y":2,"extra":[{"key":"0","label":"固定","disabled":false,"children":[]}]})");
  Response reply;
  reply.ok = true;
  reply.verb = "rename";
  // Unset parts still appear: extra as null, since it is optional, but error and token as empty
  // strings.
  EXPECT_EQ(write_response(reply), R"({"ok":true,"error":"","items":[],"extra":null,"verb":"rename","token":""})");
}

TEST(ShellMenuRequests, ReadStrictly) {
  struct Case {
    std::string line;
    std::string error;  // empty: accepted
  };
  // The first four lines are accepted: key order and outer spaces do not matter, an invoke may
  // lack path and token, and an unknown key is skipped. Of the refused numbers, -1 does not fit an
  // unsigned id, and 3000000000 is above 2147483647, the largest 32-bit signed value. In the last
  // case the path alone is max_request_line long, so the keys around it push the line over the
  // limit.
  const Case cases[] = {
      {R"({"op":"items","path":"C:\\a","extended":false})", ""},
      {R"(  {"path":"C:\\a","extended":true,"op":"items"}  )", ""},
      {R"({"op":"invoke","id":3,"x":10,"y":20})", ""},
      {R"({"op":"native","path":"C:\\a","extended":false,"x":1,"y":2,"extra":[{"key":"0","label":"A"}],"more":1})", ""},
      {"", "expected a JSON object"},
      {"[1,2]", "expected a JSON object"},
      {"not json", "expected a JSON object"},
      {R"({"op":"items","path":"C:\\a")", "at line 1"},
      {R"({"op":"items","path":"C:\\a","extended":false} x)", "at line 1"},
      {R"({"op":"open","path":"C:\\a","extended":false})", "unknown variant `open`"},
      {R"({"path":"C:\\a","extended":false})", "missing field `op`"},
      {R"({"op":"items","extended":false})", "missing field `path`"},
      {R"({"op":"invoke","id":3,"x":10})", "missing field `y`"},
      {R"({"op":"items","path":"a","path":"b","extended":false})", "duplicate field `path`"},
      {R"({"op":"invoke","id":-1,"x":10,"y":20})", "expected u32"},
      {R"({"op":"invoke","id":1,"x":3000000000,"y":20})", "expected i32"},
      {R"({"op":"items","path":"C:\\a","extended":"yes"})", "expected a boolean"},
      {R"({"op":"native","path":"a","extended":false,"x":1,"y":2,"extra":[{"key":"0","key":"1"}]})",
       "duplicate field `key`"},
      {std::string(R"({"op":"items","path":")") + std::string(max_request_line, 'a') + R"(","extended":false})",
       "request line too long"},
  };
  for (const auto& c : cases) {
    const auto read = parse_shell_request(c.line);
    if (c.error.empty()) {
      EXPECT_TRUE(read) << c.line << ": " << read.error().message;
    } else {
      // Stops the test here if the line was accepted, because the next line reads the error, which
      // exists only after a refusal.
      ASSERT_FALSE(read) << c.line;
      // The expected text is a fragment, so the message may say more around it.
      EXPECT_NE(read.error().message.find(c.error), std::string::npos) << c.line << ": " << read.error().message;
    }
  }
}

TEST(ShellMenuRequests, ExtraEntriesTakeEmptyValuesForMissingKeys) {
  // The first entry has no key and the second no label; both are read, as is the nested child,
  // which has a key only.
  const auto read = parse_shell_request(
      R"({"op":"native","path":"C:\\a","extended":true,"x":-5,"y":7,"extra":[{"label":"A"},{"key":"1","children":[{"key":"1.0"}]}]})");
  ASSERT_TRUE(read) << read.error().message;
  // Throws if the line was read as another kind of request.
  const auto& native = std::get<NativeRequest>(*read);
  EXPECT_EQ(native.x, -5);
  ASSERT_EQ(native.extra.size(), 2u);
  EXPECT_EQ(native.extra[0].key, "");
  EXPECT_FALSE(native.extra[0].disabled);
  EXPECT_TRUE(native.extra[0].children.empty());
  EXPECT_EQ(native.extra[1].children.at(0).key, "1.0");
}

TEST(ShellMenuReplies, ReadLeniently) {
  const auto bare = read_response(R"({"ok":true})");
  ASSERT_TRUE(bare) << bare.error().message;
  EXPECT_TRUE(bare->ok);
  EXPECT_TRUE(bare->items.empty());
  EXPECT_FALSE(bare->extra);
  EXPECT_FALSE(bare->verb);

  // ok need not come first, a null verb counts as absent and the unknown key "future" is passed
  // over. The item has no id and gets 0, the child keeps its 4.
  const auto full = read_response(
      R"({"verb":null,"ok":true,"items":[{"label":"A","icon":null,"future":1,"children":[{"id":4}]}],"extra":"1.1"})");
  ASSERT_TRUE(full) << full.error().message;
  EXPECT_EQ(full->extra, "1.1");
  ASSERT_EQ(full->items.size(), 1u);
  EXPECT_EQ(full->items[0].id, 0u);
  EXPECT_EQ(full->items[0].children.at(0).id, 4u);

  // Leniency ends here: empty input, text that is not JSON, a repeated key and an array still
  // fail.
  for (const char* bad : {"", "garbage", R"({"ok":true,"ok":false})", "[]"}) {
    EXPECT_FALSE(read_response(bad)) << bad;
  }
}

}  // namespace
}  // namespace orivane::shellmenu
