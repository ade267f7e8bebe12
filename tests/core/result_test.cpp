#include "core/result.hpp"

#include <gtest/gtest.h>

namespace orivane::core {
namespace {

// A layer that adds the number to a message that carries it already repeats nothing.
TEST(Result, ASystemErrorsNumberFollowsItsTextOnce) {
  struct Case {
    std::string message;
    int code;
    std::string expected;
  };
  const Case cases[] = {
      {"Access is denied.", 5, "Access is denied. (os error 5)"},
      {"cannot open x: Access is denied. (os error 5)", 5, "cannot open x: Access is denied. (os error 5)"},
      {"cannot open x: Access is denied. (os error 5)", 32,
       "cannot open x: Access is denied. (os error 5) (os error 32)"},
      {"closed (os error 50", 50, "closed (os error 50 (os error 50)"},
  };
  for (const auto& c : cases) EXPECT_EQ(with_os_error_number(c.message, c.code), c.expected) << c.message;
}

}  // namespace
}  // namespace orivane::core
