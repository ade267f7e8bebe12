#include "webshell/bridge/url.hpp"

#include <gtest/gtest.h>

#include <map>

namespace orivane::webshell::bridge {
namespace {

using Query = std::map<std::string, std::string, std::less<>>;

// What the access check and the routes read from a request line: decoded once, so "%2e%2e" arrives as ".." and
// the local-file check sees it, while "%252e" stays "%2e".
TEST(ParseTarget, DecodesThePathAndTheQueryOnce) {
  const struct {
    const char* target;
    const char* path;
    Query query;
  } cases[] = {
      {"/index.html?label=settings&token=ab12", "/index.html", {{"label", "settings"}, {"token", "ab12"}}},
      {"/local?path=%2Ftmp%2Fa%20b%2F%2e%2e%2Fc.png", "/local", {{"path", "/tmp/a b/../c.png"}}},
      {"/local?path=%252e", "/local", {{"path", "%2e"}}},
      {"/local?path=a+b%2Bc", "/local", {{"path", "a b+c"}}},
      {"/shell/%74ray?id=%E8%AE%BE%E7%BD%AE", "/shell/tray", {{"id", "设置"}}},
      {"/x?a=1&&a=2&flag&=empty", "/x", {{"a", "2"}, {"flag", ""}, {"", "empty"}}},
      {"/x?", "/x", {}},
      {"/", "/", {}},
  };
  for (const auto& c : cases) {
    const auto parsed = parse_target(c.target);
    ASSERT_TRUE(parsed.has_value()) << c.target;
    EXPECT_EQ(parsed->path, c.path) << c.target;
    EXPECT_EQ(parsed->query, c.query) << c.target;
  }
  EXPECT_EQ(parse_target("/x?a=1&b=2")->param("b"), "2");
  EXPECT_EQ(parse_target("/x?a=1")->param("b"), std::nullopt);
}

TEST(ParseTarget, RefusesMalformedTargets) {
  for (const char* target : {
           "/local?path=%zz",                    // not hexadecimal
           "/local?path=abc%2",                  // cut short
           "/local?path=%",                      // cut shorter
           "/a%00b",                             // a NUL in the path
           "/local?path=a%00.png", "/x?k%00=v",  // a NUL in a value or a key
           "index.html",                         // not an absolute path
           "",                                   // nothing at all
           "/a b",                               // a raw space
       }) {
    EXPECT_FALSE(parse_target(target).has_value()) << target;
  }
}

TEST(PercentEncode, KeepsOnlyUnreservedCharacters) {
  EXPECT_EQ(percent_encode("overlay-0_a.b~c"), "overlay-0_a.b~c");
  EXPECT_EQ(percent_encode("a b/&=?%设"), "a%20b%2F%26%3D%3F%25%E8%AE%BE");
}

}  // namespace
}  // namespace orivane::webshell::bridge
