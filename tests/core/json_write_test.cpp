/*
 * Covers the writing half of the JSON code: write_text for compact or indented text, write_value
 * for a Boost.JSON value, and the Writer class when driven by hand. Output is checked against
 * exact text or against a second route to the same result, such as reading it back, a simple
 * byte-by-byte escaper or a fresh writer. A Writer receives begin, key, value and end calls in
 * document order and gathers its output until it is taken or cleared.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <boost/json/parse.hpp>
#include <cmath>
#include <cstdio>
#include <limits>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/json/json.hpp"
#include "core/json_test_records.hpp"
#include "core/text.hpp"

namespace orivane::core::json {
namespace {

using test_records::Card;
using test_records::Doc;
using test_records::Slot;

Doc sample_doc() {
  // Starts from make_doc() so that pins is filled too, then sets optionals, lists, a map, the
  // tuple, and a null beside a real entry in slots. Fields left alone, such as title, keep their
  // defaults.
  Doc doc = test_records::make_doc();
  Card card;
  card.id = "c1";
  card.category = "docs";
  card.look.opacity = 0.5;
  card.items = {"a", "b"};
  doc.cards = {card};
  doc.learned = {{"k", "v"}};
  doc.ball = {{10, -20}};
  doc.slots = std::vector<std::optional<Slot>>{std::nullopt, Slot{"action", "fences"}};
  return doc;
}

// Keys written only when set: absent ones read back as the default, so the pair round-trips.
struct Sparse {
  std::string name;
  // The default is true, not the zero value of bool, so whether the key is left out has to be
  // judged against the record's default: false is written, true is not.
  bool medium = true;
  std::optional<std::uint64_t> total;
};

const Record<Sparse>& json_record(std::type_identity<Sparse>) {
  static const Record<Sparse> record{
      "Sparse", {{"name", &Sparse::name}, {"medium", &Sparse::medium, when_set}, {"total", &Sparse::total, when_set}}};
  return record;
}

TEST(JsonWrite, KeysWrittenWhenSetAreLeftOutAtTheirDefault) {
  // A total of 0 is written although it is zero, because the default is no value at all.
  const std::pair<Sparse, const char*> cases[] = {
      {Sparse{"c"}, R"({"name":"c"})"},
      {Sparse{"d", false}, R"({"name":"d","medium":false})"},
      {Sparse{"e", true, 0}, R"({"name":"e","total":0})"},
  };
  for (const auto& [record, text] : cases) {
    EXPECT_EQ(write_text(record, Layout::compact), text);
    EXPECT_TRUE(equal(*read_text<Sparse>(text), record)) << text;
  }
  PageTypes types;
  Rule<Sparse>::page_type(types);
  // A key that may be left out has to be optional in the page's type as well, which the question
  // mark says.
  EXPECT_NE(types.text().find("  medium?: boolean;"), std::string::npos) << types.text();
}

TEST(JsonWrite, IndentedFormWritesEveryKeyInOrder) {
  Doc doc = test_records::make_doc();
  // A Card with nothing set shows that unset optionals are written as null, and that empty lists
  // and maps stay on one line as [] and {}.
  doc.cards = {Card{}};
  EXPECT_EQ(write_text(doc, Layout::indented),
            R"({
  "version": 3,
  "interval": 1000,
  "offset": -1,
  "theme": "minimal",
  "cards": [
    {
      "id": "",
      "title": "New box",
      "category": null,
      "x": 80.0,
      "hidden": false,
      "look": {
        "color": null,
        "opacity": null,
        "frost": null,
        "size": null
      },
      "items": []
    }
  ],
  "learned": {},
  "ball": null,
  "slots": null,
  "pins": [
    {
      "kind": "pin",
      "id": "first"
    }
  ]
})");
}

TEST(JsonWrite, CompactFormHasNoBlanks) {
  EXPECT_EQ(write_text(sample_doc(), Layout::compact),
            R"({"version":3,"interval":1000,"offset":-1,"theme":"minimal","cards":[{"id":"c1","title":"New box",)"
            R"("category":"docs","x":80.0,"hidden":false,"look":{"color":null,"opacity":0.5,"frost":null,"size":null},)"
            R"("items":["a","b"]}],"learned":{"k":"v"},"ball":[10,-20],"slots":[null,{"kind":"action","id":"fences"}],)"
            R"("pins":[{"kind":"pin","id":"first"}]})");
}

TEST(JsonWrite, NumbersTakeTheirShortestExactText) {
  // A whole value gets .0 so that its text still shows a floating point number. In these cases
  // plain digits are used from 0.00001 up to 1e15, and an exponent takes over at 1e-6 and 1e16.
  const std::pair<double, const char*> cases[] = {
      {1, "1.0"},
      {0, "0.0"},
      {-0.0, "-0.0"},
      {80, "80.0"},
      {0.1, "0.1"},
      {-2.5, "-2.5"},
      {1.0 / 3, "0.3333333333333333"},
      {0.0001, "0.0001"},
      {0.00001, "0.00001"},
      {0.000001, "1e-6"},
      {1.5e-7, "1.5e-7"},
      {1e15, "1000000000000000.0"},
      {1e16, "1e16"},
      {123456789012345680.0, "1.2345678901234568e17"},
      {1.7976931348623157e308, "1.7976931348623157e308"},
      {5e-324, "5e-324"},
      {std::nan(""), "null"},
      {std::numeric_limits<double>::infinity(), "null"},
      {-std::numeric_limits<double>::infinity(), "null"},
  };
  for (const auto& [value, text] : cases) {
    EXPECT_EQ(write_text(value, Layout::compact), text);
    // NaN and the infinities were written as null, so there is no number to read back. Since 0.0
    // == -0.0, the sign of negative zero is checked only by the text comparison above.
    if (std::isfinite(value)) {
      EXPECT_EQ(read_text<double>(text).value(), value) << text;
    }
  }
  EXPECT_EQ(write_text(std::uint64_t{18446744073709551615u}, Layout::compact), "18446744073709551615");
  // The literal 2147483648 does not fit a 32-bit int, so the smallest value is spelled as a
  // subtraction that stays in range.
  EXPECT_EQ(write_text(std::int32_t{-2147483647 - 1}, Layout::compact), "-2147483648");
}

TEST(JsonWrite, StringsAreEscapedMinimallyAndInvalidUtf8IsReplaced) {
  // The slash, 0x7f and characters beyond ASCII pass through as they are. The expected text
  // changes from a raw to an ordinary literal because 0x7f is given there as an escape.
  EXPECT_EQ(write_text(std::string("\"\\/\b\f\n\r\t\x01\x1f\x7f é 😀"), Layout::compact),
            R"("\"\\/\b\f\n\r\t\u0001\u001f)"
            "\x7f é 😀\"");
  // 0xff cannot occur in UTF-8 and 0xc3 lacks its second byte; each is replaced by U+FFFD, whose
  // bytes are ef bf bd.
  EXPECT_EQ(write_text(std::string("a\xff\xc3"), Layout::compact), "\"a\xef\xbf\xbd\xef\xbf\xbd\"");
  std::map<std::string, std::string> learned{{"bad\xfe", "\x80"}};
  EXPECT_EQ(write_text(learned, Layout::compact), "{\"bad\xef\xbf\xbd\":\"\xef\xbf\xbd\"}");
}

// One byte at a time, the minimal escapes: what the writer must give for valid UTF-8, however it gets there.
std::string escaped_byte_by_byte(std::string_view text) {
  const std::map<char, std::string_view> short_forms{{'"', "\\\""}, {'\\', "\\\\"}, {'\b', "\\b"}, {'\f', "\\f"},
                                                     {'\n', "\\n"}, {'\r', "\\r"},  {'\t', "\\t"}};
  std::string out = "\"";
  for (const char c : text) {
    // Looked up before the control range is tested, since newline, tab and the like also lie below
    // 0x20 and must take their short form.
    if (const auto found = short_forms.find(c); found != short_forms.end()) {
      out += found->second;
    } else if (static_cast<unsigned char>(c) < 0x20) {
      char code[7];
      std::snprintf(code, sizeof code, "\\u%04x", static_cast<unsigned>(c));
      out += code;
    } else {
      out += c;
    }
  }
  return out + '"';
}

// Text is scanned several bytes at a time: a run cut one byte short or long, or a byte missed inside a word or
// its tail, shows as a wrong or missing escape (or invalid UTF-8 let through) at some place in the text.
TEST(JsonWrite, EveryKindOfEscapedByteIsFoundAtEveryPlace) {
  // Plain bytes whose values neighbour the escaped ones (' ', '!', '#', '[', ']', 0x7f), long enough for every length.
  const std::string plain = "a !#[]\x7f/Zz09~ path.lnk name_";
  // The zero byte needs the count constructor, since a literal holding just that byte would give
  // an empty string.
  const std::vector<std::string> escaped{std::string(1, '\0'), "\x1f", "\n", "\"", "\\", "é", "😀", "\xff", "\xc3"};
  for (const std::string& special : escaped) {
    for (std::size_t length = 0; length <= 24; ++length) {
      // insert throws when the place is past the end, hence the limit by length. Places 0 to 17
      // reach beyond two groups of eight bytes.
      for (std::size_t at = 0; at <= std::min<std::size_t>(length, 17); ++at) {
        std::string text = plain.substr(0, length);
        text.insert(at, special);
        // The reference escaper expects valid UTF-8, so invalid text is repaired for it first; the
        // writer gets the raw text and has to arrive at the same result.
        const std::string expected = escaped_byte_by_byte(is_valid_utf8(text) ? text : sanitize_utf8(text));
        Writer writer(Layout::compact);
        writer.begin_object();
        writer.key(text);
        writer.string(text);
        writer.end_object();
        EXPECT_EQ(writer.take(), "{" + expected + ":" + expected + "}")
            << "byte " << static_cast<unsigned>(static_cast<unsigned char>(special[0])) << " at " << at << " of "
            << length << " plain bytes";
      }
    }
  }
}

// A record's keys are written from text made once, comma included in the compact layout; each must come out as the
// same key written as data does, in every layout, as an object's first member or after another, at any depth.
TEST(JsonWrite, PreparedKeysAreWrittenAsKeysGivenAsDataAre) {
  // The view with an explicit length keeps the name that begins with a zero byte from being cut to
  // nothing.
  const std::string_view names[] = {"id",        "",        "a\"b",
                                    "C:\\Users", "tab\t",   std::string_view("\0\x1f", 2),
                                    "é 😀",       "bad\xff", "a_name_longer_than_sixteen_bytes"};
  // Taking the key step as a callable gives both writers the same calls. In compact layout the
  // name id yields {"id":1,"id":[{"id":"x","id":null}]}, which has a first and a later member,
  // both outside and nested.
  const auto write_members = [](Writer& out, const auto& key) {
    out.begin_object();
    key(out);
    out.integer(std::int64_t{1});
    key(out);
    out.begin_array();
    out.begin_object();
    key(out);
    out.string("x");
    key(out);
    out.null();
    out.end_object();
    out.end_array();
    out.end_object();
  };
  for (const std::string_view name : names) {
    // Made once per name and used for all three layouts, so the same prepared key has to serve
    // each of them.
    const PreparedKey prepared(name);
    for (const Layout layout : {Layout::compact, Layout::indented, Layout::value}) {
      Writer as_data(layout);
      Writer from_prepared(layout);
      write_members(as_data, [&](Writer& out) { out.key(name); });
      write_members(from_prepared, [&](Writer& out) { out.key(prepared); });
      EXPECT_EQ(from_prepared.text(), as_data.text()) << name << " in layout " << static_cast<int>(layout);
      EXPECT_EQ(from_prepared.take_value(), as_data.take_value()) << name;
    }
  }
}

TEST(JsonWrite, RoundTripKeepsTheRecordInBothLayouts) {
  const Doc doc = sample_doc();
  for (const Layout layout : {Layout::compact, Layout::indented}) {
    const auto back = read_text<Doc>(write_text(doc, layout));
    ASSERT_TRUE(back) << back.error().message;
    EXPECT_TRUE(equal(*back, doc));
  }
}

TEST(JsonWrite, EqualityComparesEveryField) {
  const Doc doc = sample_doc();
  EXPECT_TRUE(equal(doc, sample_doc()));
  // Each change is made on a fresh copy so that it is the only difference: unset against false,
  // null against an empty Slot, a value against none.
  Doc other = sample_doc();
  other.cards[0].look.frost = false;
  EXPECT_FALSE(equal(doc, other));
  other = sample_doc();
  other.slots->at(0) = Slot{};
  EXPECT_FALSE(equal(doc, other));
  other = sample_doc();
  other.ball.reset();
  EXPECT_FALSE(equal(doc, other));
}

TEST(JsonWrite, ParsedValuesAndRecordsShareOneForm) {
  Writer out(Layout::indented);
  out.begin_object();
  out.key("extra");
  // Numbers keep their kind: the parsed 2 is an integer and stays 2, while 2.0 keeps its fraction.
  // The indentation carries on from the object already open.
  out.value(boost::json::parse(R"({"n": 2, "f": 2.0, "list": [true, null, "x"], "empty": []})"));
  out.key("slot");
  write(out, Slot{"a", "b"});
  out.end_object();
  EXPECT_EQ(out.take(), R"({
  "extra": {
    "n": 2,
    "f": 2.0,
    "list": [
      true,
      null,
      "x"
    ],
    "empty": []
  },
  "slot": {
    "kind": "a",
    "id": "b"
  }
})");
}

// A writer kept between documents (the state broadcast's) must start each one afresh, even after one that was
// left unfinished, or a page would receive the tail of the last state.
TEST(JsonWrite, AClearedWriterWritesTheNextDocumentAsAFreshOneWould) {
  const Doc doc = sample_doc();
  Writer kept(Layout::compact);
  write(kept, doc);
  kept.clear();
  // Stops with an object and a list still open, so clear() has to drop the nesting as well as the
  // text.
  kept.begin_object();
  kept.key("unfinished");
  kept.begin_array();
  kept.string("a long text that the next document is shorter than");
  kept.clear();
  write(kept, Slot{"a", "b"});
  EXPECT_EQ(kept.text(), write_text(Slot{"a", "b"}, Layout::compact));
  kept.clear();
  write(kept, doc);
  EXPECT_EQ(kept.text(), write_text(doc, Layout::compact));
  EXPECT_EQ(kept.take(), write_text(doc, Layout::compact));
}

// A command answers with the value form; a page must receive exactly what the text form would have given.
TEST(JsonWrite, ValueFormIsWhatTheTextFormParsesTo) {
  const std::vector<double> numbers{1.0, 0.1, -2.5e300, std::nan(""), std::numeric_limits<double>::infinity()};
  // Boost's parser gives 0 and 5 as signed integers and the largest value as an unsigned one, so
  // both kinds are compared.
  const std::vector<std::uint64_t> counts{0, 5, std::numeric_limits<std::uint64_t>::max()};
  const std::map<std::string, std::string> texts{{"bad\xfe", "\x80"}, {"plain", "\"quoted\" é"}};
  const auto parsed = [](const auto& value) { return boost::json::parse(write_text(value, Layout::compact)); };
  EXPECT_EQ(write_value(sample_doc()), parsed(sample_doc()));
  EXPECT_EQ(write_value(numbers), parsed(numbers));
  EXPECT_EQ(write_value(counts), parsed(counts));
  EXPECT_EQ(write_value(texts), parsed(texts));
  EXPECT_EQ(write_value(std::optional<Slot>{}), boost::json::value(nullptr));
}

}  // namespace
}  // namespace orivane::core::json
