#include "commands/args.hpp"

#include <gtest/gtest.h>

#include <boost/json/parse.hpp>

namespace orivane::commands {
namespace {

struct ArgCase {
  std::string command;
  std::string args;
  std::string error;  // empty: accepted
};

class ReadArgs : public testing::TestWithParam<ArgCase> {};

TEST_P(ReadArgs, AcceptsOrRejectsWithTheText) {
  const auto& [command, args, error] = GetParam();
  const ContractCommand* found = find_contract_command(command);
  ASSERT_NE(found, nullptr);
  RecordReaders readers;
  readers["ExtraItem"] = [](const boost::json::value& value) -> core::Result<boost::json::value> {
    if (!value.is_object()) return core::user_error("expected an extra item");
    return value;
  };
  const auto read = read_args(*found, boost::json::parse(args).as_object(), readers);
  if (error.empty()) {
    EXPECT_TRUE(read.ok()) << read.error().message;
  } else {
    ASSERT_FALSE(read.ok());
    EXPECT_EQ(read.error().message, error);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Texts, ReadArgs,
    testing::Values(
        ArgCase{"get_state", R"({"unread": 1})", ""},
        ArgCase{"save_ball", R"({"x": 10.5, "y": 3})",
                "invalid args `x` for command `save_ball`: invalid type: floating point `10.5`, expected i32"},
        ArgCase{"save_ball", R"({"x": 10})", "command save_ball missing required key y"},
        ArgCase{"save_ball", R"({"x": 3000000000, "y": 0})",
                "invalid args `x` for command `save_ball`: invalid value: integer `3000000000`, expected i32"},
        ArgCase{"overlay_covered", R"({"x": 1, "y": 2, "w": 3, "h": 4})", ""},
        ArgCase{"overlay_covered", R"({"x": "1", "y": 2, "w": 3, "h": 4})",
                "invalid args `x` for command `overlay_covered`: invalid type: string \"1\", expected f64"},
        ArgCase{"show_collection", R"({"x": -1, "y": 0, "w": -1, "h": 1, "focus": true, "payload": null})",
                "invalid args `w` for command `show_collection`: invalid value: integer `-1`, expected u32"},
        ArgCase{"show_collection", R"({"x": -1, "y": 0, "w": 1, "h": 1, "focus": true, "payload": null})", ""},
        ArgCase{"show_collection", R"({"x": -1, "y": 0, "w": 1, "h": 1, "focus": true})",
                "command show_collection missing required key payload"},
        ArgCase{"create_fence", R"({"origin": null})", ""},
        ArgCase{"create_fence", R"({"origin": [1]})",
                "invalid args `origin` for command `create_fence`: invalid length 1, expected a tuple of size 2"},
        ArgCase{"create_fence", R"({"origin": [1, 2, 3]})",
                "invalid args `origin` for command `create_fence`: invalid length 3, expected a tuple of size 2"},
        ArgCase{"move_item", R"({"item": "a", "to": "b", "index": null})", ""},
        ArgCase{"move_item", R"({"item": "a", "to": "b", "index": -1})",
                "invalid args `index` for command `move_item`: invalid value: integer `-1`, expected usize"},
        ArgCase{"add_pin", R"({"itemId": null, "path": null, "name": null, "args": null, "index": null})", ""},
        ArgCase{"set_theme", R"({"theme": null})",
                "invalid args `theme` for command `set_theme`: invalid type: null, expected a string"},
        ArgCase{"organize_now", R"({"full": 1})",
                "invalid args `full` for command `organize_now`: invalid type: integer `1`, expected a boolean"},
        ArgCase{"reorder_pins", R"({"ids": ["a", 2]})",
                "invalid args `ids` for command `reorder_pins`: invalid type: integer `2`, expected a string"},
        ArgCase{"reorder_pins", R"({"ids": {}})",
                "invalid args `ids` for command `reorder_pins`: invalid type: map, expected a sequence"},
        ArgCase{"shell_menu_native", R"({"extended": false, "x": 1, "y": 2, "extra": [{"id": "a"}, "b"]})",
                "invalid args `extra` for command `shell_menu_native`: expected an extra item"}));

TEST(ArgsValues, ReadAsTheirTypes) {
  const auto read = read_args(*find_contract_command("overlay_covered"),
                              boost::json::parse(R"({"x": 1, "y": 2.5, "w": 3, "h": 4})").as_object(), {});
  ASSERT_TRUE(read.ok());
  EXPECT_EQ(read->number("x"), 1.0);
  EXPECT_EQ(read->number("y"), 2.5);

  const auto move = read_args(*find_contract_command("move_item"),
                              boost::json::parse(R"({"item": "a", "to": "b", "index": 7})").as_object(), {});
  ASSERT_TRUE(move.ok());
  EXPECT_EQ(move->text("to"), "b");
  EXPECT_EQ(move->optional_index("index"), 7u);

  const auto fence = read_args(*find_contract_command("create_fence"), boost::json::parse(R"({})").as_object(), {});
  ASSERT_TRUE(fence.ok());
  EXPECT_FALSE(fence->optional_point("origin").has_value());
}

TEST(Contract, ListsTheSeventyTwoCommandsOnce) {
  std::set<std::string> names;
  for (const auto& entry : command_contract()) names.insert(entry.name);
  EXPECT_EQ(command_contract().size(), 72u);
  EXPECT_EQ(names.size(), 72u);
}

}  // namespace
}  // namespace orivane::commands
