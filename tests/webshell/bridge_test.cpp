#include <gtest/gtest.h>

#include <boost/json/parse.hpp>
#include <optional>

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

// The fault: a call the JSON reader refused was answered without its id, so the page's promise never settled.
TEST(Protocol, RefusesAnUnreadableCallByItsIdWhereTheIdCanBeRead) {
  const std::string deep =
      R"({"kind":"invoke","id":5,"command":"echo","args":{"a":)" + std::string(40, '[') + std::string(40, ']') + "}}";
  const std::string deeper_than_read = R"({"kind":"invoke","args":)" + std::string(200, '[') + "]}";
  struct Case {
    std::string text;
    std::optional<std::uint64_t> id;
    std::string reason;
  };
  const Case cases[] = {
      {R"({"kind":"invoke","id":4,"command":"rename_item","args":{"name":"a\ud83d"}})", 4,
       "无法执行「rename_item」：消息的文字中有无效字符（不成对的 UTF-16 代理项）"},
      {R"({"kind":"invoke","id":4,"command":"x","args":{"name":"\udc00\ud83d\ude00"}})", 4,
       "无法执行「x」：消息的文字中有无效字符（不成对的 UTF-16 代理项）"},
      {R"({"kind":"invoke","id":6,"args":{"name":"\ud800"}})", 6,
       "无法执行命令：消息的文字中有无效字符（不成对的 UTF-16 代理项）"},
      {deep, 5, "无法执行「echo」：消息的嵌套超过 32 层"},
      {R"({"kind":"invoke","id":7,"command":"echo","args":{"a":tru}})", 7, "无法执行「echo」：消息不是有效的 JSON"},
      {R"({"kind":"invoke","command":"echo","args":"\ud800","id":8})", std::nullopt, "message is not JSON"},
      {deeper_than_read + R"(,"id":9})", std::nullopt, "message is not JSON"},
      {R"({"kind":"invoke","args":{"a":{"id":3}},"x":)", std::nullopt, "message is not JSON"},
  };
  for (const auto& [text, id, reason] : cases) {
    const auto message = bridge::parse_page_message(text);
    ASSERT_TRUE(std::holds_alternative<bridge::ProtocolError>(message)) << text;
    EXPECT_EQ(std::get<bridge::ProtocolError>(message).id, id) << text;
    EXPECT_EQ(std::get<bridge::ProtocolError>(message).text, reason) << text;
  }
  // Whole pairs and an escaped backslash before "u" are text like any other.
  for (const auto* text : {R"({"kind":"invoke","id":1,"command":"x","args":{"a":"\ud83d\ude00"}})",
                           R"({"kind":"invoke","id":1,"command":"x","args":{"a":"\\ud800"}})"}) {
    EXPECT_TRUE(std::holds_alternative<bridge::PageInvoke>(bridge::parse_page_message(text))) << text;
  }
}

void answer_echo(LiveShell& shell) {
  shell.app().set_invoke_handler([](Application&, Invocation& invocation) {
    if (invocation.command != "echo") return false;
    invocation.resolver.resolve(invocation.args);
    return true;
  });
}

TEST(PageBridge, AnswersACallItCannotReadAndKeepsTheConnection) {
  LiveShell shell;
  shell.open_window("settings");
  answer_echo(shell);
  PageSocket page(shell, "settings", shell.origin());
  EXPECT_EQ(page.exchange(R"({"kind":"invoke","id":3,"command":"echo","args":{"t":"\ud800"}})"),
            boost::json::parse(R"({"kind":"reply","id":3,"ok":false,
              "error":"无法执行「echo」：消息的文字中有无效字符（不成对的 UTF-16 代理项）"})"));
  EXPECT_EQ(page.exchange(R"({"kind":"invoke","id":4,"command":"echo","args":{"a":1}})"),
            boost::json::parse(R"({"kind":"reply","id":4,"ok":true,"value":{"a":1}})"));
}

// A snapshot of about a mebibyte, numbered n.
std::string large_snapshot(int n) {
  return R"({"n":)" + std::to_string(n) + R"(,"filler":")" + std::string(1 << 20, 'x') + "\"}";
}

// Reads up to the next reply; the messages before it (snapshots of a mebibyte) are counted, not parsed.
int skip_to_reply(PageSocket& page) {
  int skipped = 0;
  while (!page.read_text().starts_with(R"({"kind":"reply")")) ++skipped;
  return skipped;
}

// Every message to every page before this has been handed to its socket: the main loop runs in order.
void settle(PageSocket& reader, std::uint64_t id) {
  reader.send(R"({"kind":"invoke","id":)" + std::to_string(id) + R"(,"command":"echo"})");
  skip_to_reply(reader);
}

// The fault: every snapshot was kept for a page that read nothing, and a reply waited behind all of them.
// (What that does to the program's size is checked on the program itself, in the process tests.)
TEST(PageBridge, APageThatReadsNothingIsKeptOnlyTheNewestSnapshotAndItsRepliesGoFirst) {
  LiveShell shell;
  shell.open_window("overlay-0");
  shell.open_window("settings");
  answer_echo(shell);
  PageSocket stalled(shell, "overlay-0", shell.origin());
  PageSocket reader(shell, "settings", shell.origin());
  constexpr int snapshots = 64;
  for (int n = 0; n < snapshots; ++n) shell.app().emit_all_json("state", large_snapshot(n));
  stalled.send(R"({"kind":"invoke","id":1,"command":"echo"})");
  settle(reader, 2);

  const int before_reply = skip_to_reply(stalled);
  // Only what the connection had taken in before the page stopped reading came ahead of the reply; then the
  // newest snapshot, and nothing else.
  EXPECT_LT(before_reply, snapshots / 2);
  EXPECT_EQ(stalled.read().at("payload").at("n"), snapshots - 1);
  EXPECT_EQ(stalled.exchange(R"({"kind":"invoke","id":3,"command":"echo"})").at("id"), 3);
}

TEST(PageBridge, ClosesAPageThatFallsTooFarBehindAndServesItWhenItConnectsAgain) {
  LiveShell shell;
  shell.open_window("overlay-0");
  shell.open_window("settings");
  answer_echo(shell);
  PageSocket stalled(shell, "overlay-0", shell.origin());
  PageSocket reader(shell, "settings", shell.origin());
  // Events, unlike snapshots, all wait: 40 MiB of them for a page that reads nothing is far too many.
  constexpr int events = 40;
  const boost::json::string filler(std::string(1 << 20, 'x'));
  for (int n = 0; n < events; ++n) shell.app().emit_to("overlay-0", "large", filler);
  settle(reader, 1);
  EXPECT_LT(stalled.read_until_closed(), std::size_t{events});
  PageSocket again(shell, "overlay-0", shell.origin());
  EXPECT_EQ(again.exchange(R"({"kind":"invoke","id":2,"command":"echo","args":{"a":1}})"),
            boost::json::parse(R"({"kind":"reply","id":2,"ok":true,"value":{"a":1}})"));
}

// The fault: an orderly end stopped the main loop before the close reached any page, so every open page took the
// lost connection for a short one and went on trying to connect, looking alive, for as long as it stayed open; and
// a kept run, whose next start serves the same address, told its pages to open a new address. The goodbye says
// whether the address is kept (4002: the page waits for the next start) or not (4001: it stops).
TEST(PageBridge, TellsEveryConnectedPageThatTheProgramHasEndedAndWhetherItsAddressIsKept) {
  for (const bool kept : {false, true}) {
    SCOPED_TRACE(kept ? "the address kept" : "a new address next time");
    LiveShell shell;
    if (kept) shell.app().keep_address_for_next_start();
    shell.open_window("overlay-0");
    shell.open_window("settings");
    PageSocket overlay(shell, "overlay-0", shell.origin());
    PageSocket settings(shell, "settings", shell.origin());
    // A reply tells that the bridge holds the page's socket, not just the handshake's.
    for (PageSocket* page : {&overlay, &settings}) page->exchange(R"({"kind":"invoke","id":1,"command":"echo"})");
    shell.app().exit(0);
    for (PageSocket* page : {&overlay, &settings}) {
      EXPECT_EQ(page->read_until_closed(), 0U);
      EXPECT_EQ(page->close_code(), kept ? 4002 : 4001);
    }
  }
}

// A host whose pages are the process's own windows (as WebView2's are): they go with the program.
struct NativeWindowHost final : PageHost {
  void opened(const WindowState&, const std::string&) override {}
  void changed(const WindowState&) override {}
  void set_webview_active(const std::string&, bool) override {}
  void closed(const std::string&) override {}
};

// Told that the program ended, a page in a window of the program would grey out for the moments the window has left.
TEST(PageBridge, DoesNotTellPagesThatGoWithTheProgramThatItEnded) {
  std::optional<LiveShell> shell(std::in_place);
  shell->app().set_page_host(std::make_shared<NativeWindowHost>());
  shell->open_window("overlay-0");
  PageSocket overlay(*shell, "overlay-0", shell->origin());
  shell.reset();  // an orderly end, and the process's windows with their sockets gone after it
  overlay.read_until_closed();
  EXPECT_NE(overlay.close_code(), 4001);
}

}  // namespace
}  // namespace orivane::webshell
