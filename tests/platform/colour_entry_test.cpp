#include "platform/sim/entries/colour_entry.hpp"

#include <gtest/gtest.h>

#include <boost/json/parse.hpp>
#include <optional>
#include <string>

#include "core/json/json.hpp"

namespace orivane::platform::sim {
namespace {

// A colour reads only as "#" and six hexadecimal digits, and writes back in lower case.
TEST(ColourEntry, ReadsOnlyHashAndSixHexDigits) {
  const struct {
    const char* json;
    std::optional<std::uint32_t> rgb;  // none: an error
    const char* written;
  } cases[] = {
      {R"("#3d6bff")", 0x3d6bff, "#3d6bff"},    {R"("#3D6BFF")", 0x3d6bff, "#3d6bff"},
      {R"("#000000")", 0, "#000000"},           {R"("#12345")", std::nullopt, nullptr},
      {R"("#1234567")", std::nullopt, nullptr}, {R"("3d6bff0")", std::nullopt, nullptr},
      {R"("#12345g")", std::nullopt, nullptr},  {R"("#+12345")", std::nullopt, nullptr},
      {R"("#-12345")", std::nullopt, nullptr},  {R"("")", std::nullopt, nullptr},
  };
  for (const auto& c : cases) {
    const auto read = core::json::read_value_at<ColourEntry>(boost::json::parse(c.json), "color");
    ASSERT_EQ(static_cast<bool>(read), c.rgb.has_value()) << c.json;
    if (!read) {
      EXPECT_EQ(read.error().message,
                "color: invalid value: string " + std::string(c.json) + ", expected a colour \"#rrggbb\"");
      continue;
    }
    EXPECT_EQ(read->rgb, *c.rgb) << c.json;
    EXPECT_EQ(core::json::write_value(*read), boost::json::value(c.written)) << c.json;
  }
  const auto number = core::json::read_value_at<ColourEntry>(boost::json::parse("255"), "color");
  ASSERT_FALSE(number);
  EXPECT_EQ(number.error().message, "color: invalid type: integer `255`, expected a colour \"#rrggbb\"");
}

}  // namespace
}  // namespace orivane::platform::sim
