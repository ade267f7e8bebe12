/*
 * Compares the checked-in page types file with the text generated now, byte for byte, so a stale
 * copy fails the test.
 */
#include "program/page_types.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace orivane::program {
namespace {

TEST(PageTypes, CheckedInFileMatchesTheFieldTables) {
  const auto text = page_types_text();
  ASSERT_TRUE(text) << text.error().message;
  // Binary mode keeps line endings untranslated for the comparison.
  std::ifstream file(PAGE_TYPES_FILE, std::ios::binary);
  std::stringstream checked_in;
  checked_in << file.rdbuf();
  EXPECT_EQ(checked_in.str(), *text)
      << PAGE_TYPES_FILE << " is stale: run scripts/build (or build/dev/tools/page_types/orivane_page_types on it)";
}

}  // namespace
}  // namespace orivane::program
