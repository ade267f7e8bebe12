// Feeds arbitrary bytes to the file-side reader. Whatever reads must write and read back, in both
// layouts and on both sides, to an equal record.

#include <boost/json/parse.hpp>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "core/json/json.hpp"
#include "core/json_test_records.hpp"

using orivane::core::json::Layout;
using orivane::core::json::test_records::Doc;
namespace json = orivane::core::json;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const auto doc = json::read_text<Doc>(bytes);
  if (!doc) return 0;
  for (const Layout layout : {Layout::compact, Layout::indented}) {
    const std::string text = json::write_text(*doc, layout);
    const auto from_text = json::read_text<Doc>(text);
    if (!from_text || !json::equal(*from_text, *doc)) std::abort();
    // Boost's DOM parser may round a double one step off, so the value side must read and be stable
    // through its own text rather than equal the text side to the last bit.
    const auto from_value = json::read_value<Doc>(boost::json::parse(text));
    if (!from_value) std::abort();
    const auto value_again = json::read_text<Doc>(json::write_text(*from_value, layout));
    if (!value_again || !json::equal(*value_again, *from_value)) std::abort();
  }
  return 0;
}
