/*
 * Pins down how JSON becomes records and what is said when it does not. read_text takes raw text
 * and reports a line and column, while read_value takes a value that Boost.JSON has already parsed
 * and has no position to give; file_error and command_error run an input through one or the other
 * so that their messages can be compared. read_value_at puts the path of the failing place before
 * the message, and the optional TextFailure argument of read_text splits a failure into its kind,
 * position, path and the words involved.
 */
#include <gtest/gtest.h>

#include <boost/json/parse.hpp>
#include <string>
#include <variant>
#include <vector>

#include "core/json/json.hpp"
#include "core/json/variant_rule.hpp"
#include "core/json_test_records.hpp"

namespace orivane::core::json {
namespace {

using test_records::Card;
using test_records::Doc;
using test_records::Slot;

// Success returns a fixed sentence, so an input that reads when it should fail shows up as a plain
// mismatch instead of an access to an error that is not there.
std::string file_error(std::string_view text) {
  const auto result = read_text<Doc>(text);
  return result ? "read without error" : result.error().message;
}

std::string command_error(std::string_view text) {
  // Boost's parse throws on text that is not JSON, so inputs given here have to be one complete
  // JSON value; broken text can go through file_error only.
  const auto result = read_value<Doc>(boost::json::parse(text));
  return result ? "read without error" : result.error().message;
}

TEST(JsonRead, MissingKeysTakeTheRecordDefaultOrTheEmptyValue) {
  const auto empty = read_text<Doc>("{}");
  ASSERT_TRUE(empty) << empty.error().message;
  // make_doc() holds one pin while a plain Doc has none, so equality here shows that the default
  // comes from that function and not from the member initialisers alone.
  EXPECT_TRUE(equal(*empty, test_records::make_doc()));
  // A key the record does not name is skipped along with whatever is nested in its value.
  EXPECT_TRUE(equal(*read_text<Doc>(R"({"unknown": {"a": [1, {"b": null}]}})"), test_records::make_doc()));

  // The pins given here replace the default list rather than merge with it: the entry without a
  // kind reads as an empty string, not as the "pin" of make_doc(). In slots, null is an absent
  // entry and {} is a present Slot with empty fields.
  const auto doc = read_text<Doc>(R"({"cards": [{"id": "c1"}], "pins": [{"id": "p"}], "slots": [null, {}]})");
  ASSERT_TRUE(doc) << doc.error().message;
  const Card& card = doc->cards.at(0);
  EXPECT_EQ(card.id, "c1");
  EXPECT_EQ(card.title, "New box");
  EXPECT_EQ(card.x, 80);
  EXPECT_FALSE(card.category);
  EXPECT_FALSE(card.look.color || card.look.opacity || card.look.frost || card.look.size);
  EXPECT_EQ(doc->pins.at(0).kind, "");
  EXPECT_EQ(doc->pins.at(0).id, "p");
  ASSERT_TRUE(doc->slots);
  EXPECT_FALSE(doc->slots->at(0));
  EXPECT_TRUE(doc->slots->at(1));
}

// Regression: the file side took Boost's conversion, which can miss the nearest double by one step, so a
// number the writer wrote in its shortest form read back as another number and drifted with every save.
TEST(JsonRead, FileSideNumbersReadBackAsTheNearestDouble) {
  for (const double x : {1.8446744073709502e19, 0.1, 2.5e-3, 1e300, 123456.789}) {
    Doc doc = test_records::make_doc();
    doc.cards.push_back(Card{.id = "c", .x = x});
    const auto text = write_text(doc, Layout::compact);
    const auto back = read_text<Doc>(text);
    ASSERT_TRUE(back) << text;
    // The comparison is exact, without a tolerance, because an error of one step in the last place
    // is what the test looks for.
    EXPECT_EQ(back->cards.at(0).x, x) << text;
  }
}

TEST(JsonRead, ReadsEveryFieldKind) {
  // version and interval hold the largest u32 and u64 and offset the smallest i32, so each sits on
  // the edge of its range. The map key k comes twice and the later value is kept, whereas a
  // repeated key of a record is an error.
  const auto doc = read_text<Doc>(R"({
    "version": 4294967295, "interval": 18446744073709551615, "offset": -2147483648, "theme": "a\"\u00e9\n",
    "cards": [{"id": "x", "category": null, "x": 1e2, "look": {"opacity": 0.5, "size": 0, "frost": true}}],
    "learned": {"k": "first", "j": "other", "k": "later"}, "ball": [10, -20], "slots": [], "pins": []
  })");
  ASSERT_TRUE(doc) << doc.error().message;
  EXPECT_EQ(doc->version, 4294967295u);
  EXPECT_EQ(doc->interval, 18446744073709551615u);
  EXPECT_EQ(doc->offset, -2147483648);
  EXPECT_EQ(doc->theme, "a\"é\n");
  // 1e2 is accepted because x is a double; an integer field refuses a number with a fraction or
  // exponent even when its value is whole.
  EXPECT_EQ(doc->cards.at(0).x, 100);
  EXPECT_EQ(doc->cards.at(0).look.opacity, 0.5);
  EXPECT_EQ(doc->cards.at(0).look.size, 0u);
  EXPECT_EQ(doc->learned, (std::map<std::string, std::string>{{"j", "other"}, {"k", "later"}}));
  EXPECT_EQ(doc->ball, (std::array<std::int32_t, 2>{10, -20}));
  EXPECT_TRUE(doc->slots && doc->slots->empty());  // an empty list is present, not absent
  EXPECT_TRUE(doc->pins.empty());
}

TEST(JsonRead, ArrayFormReadsByPosition) {
  // Elements fill the fields in the order the record lists them: "c", "T", null and 5 become id,
  // title, category and x. Fields after the last element, such as hidden, take their defaults.
  const auto doc = read_text<Doc>(R"({"cards": [["c", "T", null, 5]], "pins": [["pin"]]})");
  ASSERT_TRUE(doc) << doc.error().message;
  EXPECT_EQ(doc->cards.at(0).title, "T");
  EXPECT_EQ(doc->cards.at(0).x, 5);
  EXPECT_FALSE(doc->cards.at(0).hidden);
  EXPECT_EQ(doc->pins.at(0).kind, "pin");

  // Slot has two fields, so "c" is one element too many. The file side stops at that element,
  // whose closing quote is byte 24, and calls it trailing characters; the command side has the
  // whole array at hand and can name its length, 3.
  const char* too_long = R"({"pins": [["a", "b", "c"]]})";
  EXPECT_EQ(file_error(too_long), "trailing characters at line 1 column 24");
  EXPECT_EQ(command_error(too_long), "invalid length 3, expected fewer elements in array");
  EXPECT_EQ(file_error(R"({"ball": [1, 2, 3]})"), "trailing characters at line 1 column 17");
  EXPECT_EQ(command_error(R"({"ball": [1, 2, 3]})"), "invalid length 3, expected fewer elements in array");
}

// Failures of the record rules: the same text on both sides, with the position on the file side.
TEST(JsonRead, RuleErrorsOnBothSides) {
  struct Case {
    const char* input;
    const char* message;
    // Line and column, joined on after " at line " for the file side only.
    const char* position;
  };
  // Columns are counted in bytes from 1. A scalar is reported at its last byte: 48.0 fills columns
  // 13 to 16, giving 16. A list or map of the wrong type is reported at its opening bracket, and a
  // tuple that is too short at its closing one. 4.8e1 is quoted as 48.0 because the message shows
  // the parsed number, and 18446744073709551616, one past the u64 range, is treated as floating
  // point.
  const Case cases[] = {
      {R"({"version": 48.0})", "invalid type: floating point `48.0`, expected u32", "1 column 16"},
      {R"({"version": 4.8e1})", "invalid type: floating point `48.0`, expected u32", "1 column 17"},
      {R"({"version": -1})", "invalid value: integer `-1`, expected u32", "1 column 14"},
      {R"({"version": 4294967296})", "invalid value: integer `4294967296`, expected u32", "1 column 22"},
      {R"({"version": "3"})", "invalid type: string \"3\", expected u32", "1 column 15"},
      {R"({"interval": -1})", "invalid value: integer `-1`, expected u64", "1 column 15"},
      {R"({"interval": 18446744073709551616})", "invalid type: floating point `18446744073709552000.0`, expected u64",
       "1 column 33"},
      {R"({"offset": 2147483648})", "invalid value: integer `2147483648`, expected i32", "1 column 21"},
      {R"({"offset": -2147483649})", "invalid value: integer `-2147483649`, expected i32", "1 column 22"},
      {R"({"theme": null})", "invalid type: null, expected a string", "1 column 14"},
      {R"({"cards": [{"x": "1"}]})", "invalid type: string \"1\", expected f64", "1 column 20"},
      {R"({"cards": [{"hidden": 1}]})", "invalid type: integer `1`, expected a boolean", "1 column 23"},
      {R"({"cards": [{"look": null}]})", "invalid type: null, expected struct Look", "1 column 24"},
      {R"({"cards": [{"look": {"size": 1.5}}]})", "invalid type: floating point `1.5`, expected u32", "1 column 32"},
      {R"({"cards": [{"items": [1]}]})", "invalid type: integer `1`, expected a string", "1 column 23"},
      {R"({"cards": {}})", "invalid type: map, expected a sequence", "1 column 11"},
      {R"({"learned": []})", "invalid type: sequence, expected a map", "1 column 13"},
      {R"({"learned": {"a": false}})", "invalid type: boolean `false`, expected a string", "1 column 23"},
      {R"({"ball": [1]})", "invalid length 1, expected a tuple of size 2", "1 column 12"},
      {R"({"ball": {"x": 1}})", "invalid type: map, expected a tuple of size 2", "1 column 10"},
      {R"({"ball": [1, 2147483648]})", "invalid value: integer `2147483648`, expected i32", "1 column 23"},
      {R"({"slots": [null, {"kind": 5}]})", "invalid type: integer `5`, expected a string", "1 column 27"},
      {R"("tab\there")", "invalid type: string \"tab\\there\", expected struct Doc", "1 column 11"},
      {"[\"x\"]", "invalid type: string \"x\", expected u32", "1 column 4"},
      {"\n{\n  \"version\": true\n}", "invalid type: boolean `true`, expected u32", "3 column 17"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(file_error(c.input), std::string(c.message) + " at line " + c.position) << c.input;
    EXPECT_EQ(command_error(c.input), c.message) << c.input;
  }
}

// Only the file side can meet these: the input is not (or not only) one JSON value.
TEST(JsonRead, FileSideGrammarAndDuplicateErrors) {
  const std::pair<const char*, const char*> cases[] = {
      {"", "EOF while parsing a value at line 1 column 0"},
      {"  \n", "EOF while parsing a value at line 2 column 0"},
      {R"({"version": 3,)", "EOF while parsing a value at line 1 column 14"},
      {"{} {}", "trailing characters at line 1 column 4"},
      {"\xef\xbb\xbf{}", "unexpected byte 0xEF at line 1 column 1"},
      {R"({"theme": "a\x"})", "unexpected character `x` at line 1 column 14"},
      {"{\"theme\": \"\xff\"}", "unexpected byte 0xFF at line 1 column 12"},
      {R"({"cards": [{"x": 1e400}]})", "number out of range at line 1 column 22"},
      {R"({"version": 3,})", "unexpected character `}` at line 1 column 15"},
      {R"({"theme": "a", "theme": "b"})", "duplicate field `theme` at line 1 column 22"},
      // The second value is never looked at, nor is anything after a failure.
      {R"({"theme": "a", "theme": )", "duplicate field `theme` at line 1 column 22"},
      {R"({"version": "x", )", "invalid type: string \"x\", expected u32 at line 1 column 15"},
      {R"({"cards": [{"id": "a", "id": "b"}]})", "duplicate field `id` at line 1 column 27"},
      {"true", "invalid type: boolean `true`, expected struct Doc at line 1 column 4"},
  };
  for (const auto& [input, message] : cases) EXPECT_EQ(file_error(input), message) << input;
}

// What a person is told of a file that did not read is built from these parts, never from the message's words.
TEST(JsonRead, FileSideFailuresAreExplainedInParts) {
  struct Case {
    std::string input;
    FailureKind kind;
    // column counts bytes and characters counts characters. In the entry with two Chinese
    // characters of three bytes each, the semicolon is byte 20 but character 16, because each of
    // the two takes up two bytes more than one: 20 - 4 = 16.
    std::size_t line, column, characters;
    // met is what was found, in a short form: a whole list becomes […], an invalid byte its hex
    // form, and the trailing text is cut after 16 characters. expected stays empty where the
    // failure is not about a wanted type.
    std::string path, met, expected;
  };
  const Case cases[] = {
      {"\xef\xbb\xbf{}", FailureKind::not_json, 1, 1, 1, "", "U+FEFF", ""},
      {"{\"theme\": \"\xff\"}", FailureKind::not_json, 1, 12, 12, "theme", "\\xFF", ""},
      {"{\n  \"theme\": 'a'}", FailureKind::not_json, 2, 12, 12, "theme", "'", ""},
      // An editor counts the characters of a line, the reader its bytes.
      {"{\"theme\": \"\u62c9\u4e01\" ;}", FailureKind::not_json, 1, 20, 16, "theme", ";", ""},
      {"{\"theme\": \"a\"}\n\u4e2d\u6587 and some more text", FailureKind::trailing_text, 2, 1, 1, "",
       "\u4e2d\u6587 and some more…", ""},
      {"{\"cards\": [{\"x\": 1,\n", FailureKind::ends_early, 2, 0, 0, "cards[0].x", "", ""},
      {R"({"cards": [{"x": 1e400}]})", FailureKind::number_too_large, 1, 22, 22, "cards[0].x", "", ""},
      {R"({"cards": [{}, {"look": {"size": 48.0}}]})", FailureKind::wrong_type, 1, 37, 37, "cards[1].look.size", "48.0",
       "u32"},
      {R"({"theme": ["a"]})", FailureKind::wrong_type, 1, 11, 11, "theme", "[…]", "a string"},
      {R"({"version": -1})", FailureKind::out_of_range, 1, 14, 14, "version", "-1", "u32"},
      {R"({"ball": [1]})", FailureKind::too_few_elements, 1, 12, 12, "ball", "", "a tuple of size 2"},
      {R"({"cards": [{"id": "a", "id": "b"}]})", FailureKind::repeated_key, 1, 27, 27, "cards[0]", "id", ""},
  };
  for (const Case& c : cases) {
    // Declared inside the loop so that each case starts empty; a failure left over from the case
    // before could otherwise pass for this one's.
    std::optional<TextFailure> explained;
    const auto read = read_text<Doc>(c.input, &explained);
    ASSERT_FALSE(read) << c.input;
    ASSERT_TRUE(explained) << c.input;
    EXPECT_EQ(explained->message, read.error().message);
    EXPECT_EQ(explained->kind, c.kind) << c.input;
    EXPECT_EQ(explained->line, c.line) << c.input;
    EXPECT_EQ(explained->column, c.column) << c.input;
    EXPECT_EQ(explained->character_column, c.characters) << c.input;
    EXPECT_EQ(explained->path, c.path) << c.input;
    EXPECT_EQ(explained->met, c.met) << c.input;
    EXPECT_EQ(explained->expected, c.expected) << c.input;
  }
}

TEST(JsonRead, NestingIsLimitedTo128Levels) {
  const auto nested = [](int levels) {
    // The object is level 1 and the brackets add levels - 1. The text before them is 10 characters
    // long, so with 129 levels the last of the 128 opening brackets stands in column 138, where
    // the limit is reported. The key extra is unknown to Doc, so the limit holds for skipped
    // values too.
    return "{\"extra\": " + std::string(levels - 1, '[') + std::string(levels - 1, ']') + "}";
  };
  EXPECT_TRUE(read_text<Doc>(nested(128)));
  EXPECT_EQ(file_error(nested(129)), "recursion limit exceeded at line 1 column 138");
}

TEST(JsonRead, CommandSideTakesPartialRecords) {
  // theme is a field of Doc, not of Card, so it is ignored here although 1 would be the wrong type
  // for Doc's theme.
  const auto card = read_value<Card>(boost::json::parse(R"({"id": "c", "hidden": true, "theme": 1})"));
  ASSERT_TRUE(card) << card.error().message;
  EXPECT_EQ(card->title, "New box");
  EXPECT_TRUE(card->hidden);
  // Null stands for absence only where a value is optional; a bare Slot refuses it.
  EXPECT_EQ(read_value<Slot>(boost::json::value(nullptr)).error().message, "invalid type: null, expected struct Slot");
}

TEST(JsonRead, PartOfALargerDocumentNamesWhereItFailed) {
  struct Case {
    const char* text;
    const char* error;
  };
  // Field names are joined with dots, list places stand in brackets and count from 0, and a map
  // key with a blank in it is quoted in brackets. A tuple that is too long names its first surplus
  // place, ball[2]; one that is too short has no such place and names the tuple itself.
  const Case cases[] = {
      {R"({"version": "3"})", R"(doc.version: invalid type: string "3", expected u32)"},
      {R"({"cards": [{"id": "a"}, {"id": "b", "look": {"size": -2}}]})",
       "doc.cards[1].look.size: invalid value: integer `-2`, expected u32"},
      {R"({"learned": {"a b": 1}})", R"(doc.learned["a b"]: invalid type: integer `1`, expected a string)"},
      {R"({"ball": [1, 2, 3]})", "doc.ball[2]: invalid length 3, expected fewer elements in array"},
      {R"({"ball": [1]})", "doc.ball: invalid length 1, expected a tuple of size 2"},
      {R"({"pins": [{"kind": "pin"}, {"kind": null}]})", "doc.pins[1].kind: invalid type: null, expected a string"},
      {R"("x")", R"(doc: invalid type: string "x", expected struct Doc)"},
  };
  for (const Case& c : cases) {
    const auto result = read_value_at<Doc>(boost::json::parse(c.text), "doc");
    ASSERT_FALSE(result) << c.text;
    EXPECT_EQ(result.error().message, c.error) << c.text;
  }
  EXPECT_TRUE(read_value_at<Doc>(boost::json::parse(R"({"cards": [{"id": "a"}]})"), "doc"));
}

// A value of several forms reads as the first alternative that opens as it does, and that alternative's own
// errors name the place inside it; writing gives back the value read.
struct VariantCase {
  const char* text;
  std::size_t alternative;  // the alternative read; unused when `error` is set
  // Null marks a case that must read; otherwise this is the full message, path included.
  const char* error;
};

// Runs each case through read_value_at, with where as the root name in messages. A case that
// expects an error is finished once the message matches; the others must yield the right
// alternative and survive being written.
template <typename Variant>
void expect_variant_reads(const std::vector<VariantCase>& cases, std::string_view where) {
  for (const VariantCase& c : cases) {
    const auto read = read_value_at<Variant>(boost::json::parse(c.text), where);
    if (c.error != nullptr) {
      ASSERT_FALSE(read) << c.text;
      EXPECT_EQ(read.error().message, c.error);
      continue;
    }
    ASSERT_TRUE(read) << c.text;
    EXPECT_EQ(read->index(), c.alternative) << c.text;
    // Both sides are compared as parsed values, so blanks do not count, but a key the writer emits
    // has to be in the case's text too; the Slot case therefore spells out its empty id.
    EXPECT_EQ(boost::json::parse(write_text(*read, Layout::compact)), boost::json::parse(c.text)) << c.text;
  }
}

// The choice rests on the kind of JSON value, not on whether reading it would succeed: 4294967296
// is an integer, so i32 is chosen and its range error stands, though the double alternative could
// hold the number. When no alternative opens that way, the message lists what each of them
// expected.
TEST(JsonRead, AVariantReadsTheAlternativeItsValueOpensAs) {
  using Icon = std::variant<std::string, Slot>;
  expect_variant_reads<Icon>(
      {
          {R"("#ff0000")", 0, nullptr},
          {R"({"kind":"picture","id":""})", 1, nullptr},
          {"7", 0, "icon: invalid type: integer `7`, expected a string or struct Slot"},
          {"null", 0, "icon: invalid type: null, expected a string or struct Slot"},
          {R"({"kind": 1})", 0, "icon.kind: invalid type: integer `1`, expected a string"},
      },
      "icon");
  expect_variant_reads<std::variant<std::int32_t, double, std::vector<std::string>>>(
      {
          {"3", 0, nullptr},
          {"3.5", 1, nullptr},
          {R"(["a"])", 2, nullptr},
          {"4294967296", 0, "n: invalid value: integer `4294967296`, expected i32"},
          {R"("3")", 0, R"(n: invalid type: string "3", expected i32 or f64 or a sequence)"},
      },
      "n");
  // Both hold an "x" but in different alternatives, which is enough to make them unequal.
  EXPECT_FALSE(equal(Icon{"x"}, Icon{Slot{"x", ""}}));
  EXPECT_TRUE(equal(Icon{Slot{"a", "b"}}, Icon{Slot{"a", "b"}}));
  PageTypes types;
  EXPECT_EQ(Rule<Icon>::page_type(types), "string | Slot");
}

}  // namespace
}  // namespace orivane::core::json
