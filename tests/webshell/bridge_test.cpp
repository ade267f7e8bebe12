#include <gtest/gtest.h>

#include <boost/json/parse.hpp>

#include "webshell/bridge/access.hpp"
#include "webshell/bridge/protocol.hpp"
#include "webshell/bridge_client.hpp"

namespace orivane::webshell {
namespace {

using test::http_get;
using test::LiveShell;
using test::PageSocket;
namespace http = test::http;

TEST(Access, RefusesForeignHostsOriginsSitesAndTokens) {
  const bridge::AccessPolicy policy{4242, "secret"};
  const std::string_view host = "127.0.0.1:4242", origin = "http://127.0.0.1:4242", token = "secret";
  struct Case {
    bridge::RequestFacts facts;
    std::optional<std::string> refusal;
  };
  const Case cases[] = {
      {{"GET", host, std::nullopt, std::nullopt, std::nullopt, token, false}, std::nullopt},
      {{"GET", host, std::nullopt, "same-origin", "orivane-4242=secret", std::nullopt, false}, std::nullopt},
      {{"GET", "localhost:4242", std::nullopt, std::nullopt, std::nullopt, token, false}, "host not allowed"},
      {{"GET", std::nullopt, std::nullopt, std::nullopt, std::nullopt, token, false}, "host not allowed"},
      {{"GET", host, "http://evil.example", std::nullopt, std::nullopt, token, false}, "origin not allowed"},
      {{"GET", host, std::nullopt, std::nullopt, std::nullopt, token, true}, "origin not allowed"},
      {{"POST", host, std::nullopt, std::nullopt, std::nullopt, token, false}, "origin not allowed"},
      {{"GET", host, origin, "same-site", std::nullopt, token, false}, "cross-site request not allowed"},
      {{"GET", host, origin, std::nullopt, std::nullopt, "secreT", false}, "missing or wrong token"},
      {{"GET", host, origin, std::nullopt, "orivane-9999=secret", std::nullopt, false}, "missing or wrong token"},
      {{"GET", host, origin, std::nullopt, std::nullopt, std::nullopt, true}, "missing or wrong token"},
  };
  for (const auto& [facts, expected] : cases) {
    EXPECT_EQ(bridge::refusal(policy, facts), expected) << facts.method << " " << facts.host.value_or("-");
  }
}

TEST(Protocol, ReadsInvocationsAndRefusesMalformedMessages) {
  const auto invoke = bridge::parse_page_message(R"({"kind":"invoke","id":7,"command":"get_state"})");
  ASSERT_TRUE(std::holds_alternative<bridge::PageInvoke>(invoke));
  EXPECT_EQ(std::get<bridge::PageInvoke>(invoke).id, 7u);

  const std::pair<std::string_view, std::string_view> refused[] = {
      {"not json", "message is not JSON"},
      {"[1]", "message is not a JSON object"},
      {R"({"kind":"invoke","command":"x"})", "an invoke message needs a non-negative integer id"},
      {R"({"kind":"invoke","id":1})", "an invoke message needs a command name"},
      {R"({"kind":"invoke","id":1,"command":"x","args":3})", "command x expected an argument object"},
      {R"({"kind":"emit","event":""})", "an emit message needs an event name"},
      {R"({"kind":"other"})", "unknown message kind"},
  };
  for (const auto& [text, reason] : refused) {
    const auto message = bridge::parse_page_message(text);
    ASSERT_TRUE(std::holds_alternative<bridge::ProtocolError>(message)) << text;
    EXPECT_EQ(std::get<bridge::ProtocolError>(message).text, reason);
  }
}

TEST(PageBridge, ServesTheBundleOnlyToRequestsThatPassTheCheck) {
  LiveShell shell;
  const auto host = std::pair<std::string, std::string>{"Host", "127.0.0.1:" + std::to_string(shell.port())};
  const auto page = http_get(shell.port(), "/index.html?label=settings&token=" + shell.token(), {host});
  EXPECT_EQ(page.result_int(), 200);
  EXPECT_EQ(page[http::field::content_encoding], "gzip");
  EXPECT_NE(std::string(page[http::field::set_cookie]).find("HttpOnly"), std::string::npos);

  EXPECT_EQ(http_get(shell.port(), "/index.html?label=settings", {host}).result_int(), 403);
  EXPECT_EQ(http_get(shell.port(), "/index.html?token=" + shell.token(), {host, {"Origin", "http://evil.example"}})
                .result_int(),
            403);
  EXPECT_EQ(http_get(shell.port(), "/index.html?token=" + shell.token(), {{"Host", "evil.example"}}).result_int(), 403);
  EXPECT_EQ(http_get(shell.port(), "/nothing?token=" + shell.token(), {host}).result_int(), 404);
  const std::string body_too_large(100 * 1024, 'x');
  EXPECT_EQ(http_get(shell.port(), "/shell/autostart?token=" + shell.token(), {host, {"Origin", shell.origin()}},
                     http::verb::post, body_too_large)
                .result_int(),
            413);
}

TEST(PageBridge, RefusesUpgradesFromOtherOriginsAndUnknownLabels) {
  LiveShell shell;
  shell.open_window("settings");
  EXPECT_THROW(PageSocket(shell, "settings", "http://evil.example"), boost::system::system_error);
  EXPECT_THROW(PageSocket(shell, "ghost", shell.origin()), boost::system::system_error);
  EXPECT_NO_THROW(PageSocket(shell, "settings", shell.origin()));
}

TEST(PageBridge, AnswersInvocationsAndDeliversEventsByLabel) {
  LiveShell shell;
  shell.open_window("overlay-0");
  shell.open_window("settings");
  shell.app().set_invoke_handler([](Application&, Invocation& invocation) {
    if (invocation.command != "echo") return false;
    invocation.resolver.resolve(invocation.args);
    return true;
  });
  PageSocket overlay(shell, "overlay-0", shell.origin());
  EXPECT_EQ(overlay.exchange(R"({"kind":"invoke","id":1,"command":"echo","args":{"a":1}})"),
            boost::json::parse(R"({"kind":"reply","id":1,"ok":true,"value":{"a":1}})"));
  EXPECT_EQ(overlay.exchange(R"({"kind":"invoke","id":2,"command":"nope"})"),
            boost::json::parse(R"({"kind":"reply","id":2,"ok":false,"error":"Command nope not found"})"));
  EXPECT_EQ(overlay.exchange("{"), boost::json::parse(R"({"kind":"error","error":"message is not JSON"})"));

  // An event for overlays only, then one for every window: the overlay sees both, in order.
  shell.app().emit_filter([](std::string_view label) { return label.starts_with("overlay-"); }, "sysmon", 1);
  shell.app().emit_to("settings", "outside-click", nullptr);
  EXPECT_EQ(overlay.exchange(R"({"kind":"emit","event":"hello","payload":2})"),
            boost::json::parse(R"({"kind":"event","event":"sysmon","payload":1})"));
}

}  // namespace
}  // namespace orivane::webshell
