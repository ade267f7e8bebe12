/*
 * Starts the program through a shell command and drives it from outside: over HTTP on its control
 * page, over WebSocket as one of its pages, and by signals. The shell reports back through files
 * holding the process id, the exit status and the output, which the waiting methods poll with
 * eventually. The constructor takes the port and token from the output, and the control and page
 * calls depend on both. A control request or an invoke_burst uses a connection of its own and
 * drops it on return, while call_without_waiting keeps its connections until destruction.
 */
#include "running_app.hpp"

#include <boost/asio/connect.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <boost/beast/websocket.hpp>
#include <boost/json.hpp>
#include <cstdlib>
#include <stdexcept>

#include "support/run_program.hpp"
#include "support/sanitizer_logs.hpp"

namespace orivane::testing_support {

RunningApp::RunningApp(const std::filesystem::path& world, const std::filesystem::path& data, const TempFolder& scratch,
                       Wait wait, const std::vector<std::string>& variables)
    : m_out(scratch / "out"),
      m_err(scratch / "err"),
      m_pid_file(scratch / "pid"),
      m_code_file(scratch / "code"),
      m_sanitizer_log(scratch / "sanitizer") {
  // A shell stays the program's parent and reaps it the moment it ends, as a desktop's init would, so that
  // an ended program cannot be opened by id any more.
  const std::string pid_temp = (scratch / "pid.tmp").string();
  // Both numbers are written under a .tmp name and renamed once complete, because the waits and
  // ended() test only whether the final file exists; written in place, it could be seen while
  // still empty.
  const std::string code_temp = (scratch / "code.tmp").string();
  // Through env, which takes quoted assignments and then becomes the program (the same process id).
  std::string assignments = "env ";
  for (const auto& variable : variables) assignments += shell_quoted(variable) + " ";
  // The outer parentheses with their & let std::system return at once while the subshell lives on.
  // Inside, the program is started with & too, so $! is its process id; that is written out before
  // `wait $!` blocks, and $? after the wait is the program's exit status.
  const std::string command =
      "(ORIVANE_SIM_ROOT=" + shell_quoted(world.string()) + " ORIVANE_DATA_DIR=" + shell_quoted(data.string()) + " " +
      assignments + sanitizer_log_assignments(m_sanitizer_log) + shell_quoted(ORIVANE_EXE) + " </dev/null >" +
      shell_quoted(m_out.string()) + " 2>" + shell_quoted(m_err.string()) + " & echo $! >" + shell_quoted(pid_temp) +
      " && mv " + shell_quoted(pid_temp) + " " + shell_quoted(m_pid_file.string()) + "; wait $!; echo $? >" +
      shell_quoted(code_temp) + " && mv " + shell_quoted(code_temp) + " " + shell_quoted(m_code_file.string()) +
      ") >/dev/null 2>&1 &";
  std::system(command.c_str());
  if (!eventually([&] { return std::filesystem::exists(m_pid_file); })) {
    throw std::runtime_error("no process id in " + m_pid_file.string());
  }
  // From here on m_port stays 0 and m_token empty, so only the output, signal and exit methods are
  // of use.
  if (wait == Wait::for_start) return;
  // With port 4321 and token 0a1b in the line, the groups give m_port 4321 and m_token "0a1b". The
  // closing \n in the pattern keeps a half-written line from matching with its token cut short.
  const std::smatch control =
      wait_for_line(R"(orivane: control http://127\.0\.0\.1:(\d+)/shell/\?token=([0-9a-f]+)\n)");
  m_port = static_cast<unsigned short>(std::stoi(control[1]));
  m_token = control[2];
}

RunningApp::~RunningApp() {
  // A program that a failed test left running (one that hangs, say) must not outlive the test.
  if (!ended()) kill_now();
  // OpenPages is still incomplete at this point; the shared_ptr can destroy it because make_shared
  // stored the deleter where the type was complete.
  m_open_pages.reset();
  fail_on_sanitizer_reports(m_sanitizer_log);
}

std::string RunningApp::sanitizer_report() const { return sanitizer_reports(m_sanitizer_log); }

// The match holds iterators into m_output, not copies of the text, so a caller must read it before
// the next wait_for_line or wait_for_exit replaces that string. Each poll rereads the output from
// its start, so a line printed before the call matches as well.
std::smatch RunningApp::wait_for_line(const std::string& pattern) {
  const std::regex wanted(pattern);
  std::smatch found;
  const bool seen = eventually([&] {
    m_output = read_text_file(m_out);
    return std::regex_search(m_output, found, wanted);
  });
  if (!seen) throw std::runtime_error("no output line " + pattern + " in:\n" + m_output);
  return found;
}

// The token is appended with &, so `target` must already carry a query, as
// "/shell/tray/menu?id=quit" does.
RunningApp::ControlReply RunningApp::post_control(const std::string& target) {
  return control_request(Method::post, target + "&token=" + m_token);
}

boost::json::object RunningApp::control_status() {
  return boost::json::parse(control_request(Method::get, "/shell/status?token=" + m_token).body).as_object();
}

RunningApp::ControlReply RunningApp::control_request(Method method, const std::string& target) {
  namespace http = boost::beast::http;
  boost::asio::io_context io;
  boost::beast::tcp_stream stream(io);
  stream.connect({boost::asio::ip::make_address("127.0.0.1"), m_port});
  http::request<http::string_body> request{method == Method::post ? http::verb::post : http::verb::get, target, 11};
  request.set(http::field::host, host());
  request.set(http::field::origin, "http://" + host());
  // The parameters all travel in the target and the body stays empty; a POST still gets its
  // Content-Length of 0 here.
  request.prepare_payload();
  http::write(stream, request);
  boost::beast::flat_buffer buffer;
  http::response<http::string_body> response;
  http::read(stream, buffer, response);
  // An HTTP error status is returned like any other; a failed connection, write or read throws
  // boost::system::system_error instead, which quit_by catches.
  return {response.result_int(), response.body()};
}

boost::json::object RunningApp::open_settings_when_ready() {
  post_control("/shell/tray/menu?id=settings");
  wait_for_line("orivane: page settings ");
  boost::json::object reply;
  // A reply that is not ok ends the polling too, since it may have no "value" to look into; the
  // caller gets that reply as it is.
  eventually([&] {
    reply = invoke("settings", "get_state");
    return !reply["ok"].as_bool() || reply["value"].at("ready").as_bool();
  });
  return reply;
}

boost::json::object RunningApp::invoke(const std::string& label, const std::string& command,
                                       const boost::json::object& args) {
  return invoke_burst(label, command, args, 1).back();
}

namespace {

namespace websocket = boost::beast::websocket;
using PageSocket = websocket::stream<boost::beast::tcp_stream>;

// A page's bridge connection, as the page of `label` opens it.
std::unique_ptr<PageSocket> open_page(boost::asio::io_context& io, const std::string& host, const std::string& label,
                                      const std::string& token, unsigned short port) {
  auto socket = std::make_unique<PageSocket>(io);
  boost::beast::get_lowest_layer(*socket).connect({boost::asio::ip::make_address("127.0.0.1"), port});
  socket->set_option(websocket::stream_base::decorator(
      [origin = "http://" + host](websocket::request_type& request) { request.set("Origin", origin); }));
  socket->handshake(host, "/bridge?label=" + label + "&token=" + token);
  return socket;
}

void send_calls(PageSocket& socket, const std::string& command, const boost::json::object& args, int count) {
  // Ids start at 1 for each call of this function, which is enough because every caller sends on a
  // newly opened connection.
  for (int id = 1; id <= count; ++id) {
    socket.write(boost::asio::buffer(boost::json::serialize(
        boost::json::object{{"kind", "invoke"}, {"id", id}, {"command", command}, {"args", args}})));
  }
}

}  // namespace

struct RunningApp::OpenPages {
  boost::asio::io_context io;
  std::vector<std::unique_ptr<PageSocket>> sockets;  // after the context they use, so closed first
};

void RunningApp::call_without_waiting(const std::string& label, const std::string& command,
                                      const boost::json::object& args, int count) {
  if (!m_open_pages) m_open_pages = std::make_shared<OpenPages>();
  auto& socket = m_open_pages->sockets.emplace_back(open_page(m_open_pages->io, host(), label, m_token, m_port));
  send_calls(*socket, command, args, count);
}

std::vector<boost::json::object> RunningApp::invoke_burst(const std::string& label, const std::string& command,
                                                          const boost::json::object& args, int count) {
  boost::asio::io_context io;
  const auto page = open_page(io, host(), label, m_token, m_port);
  PageSocket& socket = *page;
  send_calls(socket, command, args, count);
  std::vector<boost::json::object> replies;
  // Replies are counted, not messages, so anything else the program sends on this connection is
  // read and dropped. They are kept in order of arrival, without matching their ids to the calls.
  while (static_cast<int>(replies.size()) < count) {
    boost::beast::flat_buffer buffer;
    socket.read(buffer);
    auto message = boost::json::parse(boost::beast::buffers_to_string(buffer.data())).as_object();
    if (message["kind"] == "reply") replies.push_back(std::move(message));
  }
  return replies;
}

int RunningApp::wait_for_exit() {
  if (!eventually([&] { return std::filesystem::exists(m_code_file); })) {
    throw std::runtime_error("the program did not end:\n" + read_text_file(m_out));
  }
  m_output = read_text_file(m_out);
  // The file holds the number and a newline, at which stoi stops: "143\n" gives 143, that is 128 +
  // 15 for a program ended by TERM.
  return std::stoi(read_text_file(m_code_file));
}

// A program that has already ended is no failure here: its end is what the callers check.
void RunningApp::send_signal(const char* name) { std::system(("kill -" + std::string(name) + " " + pid()).c_str()); }

void RunningApp::terminate() { send_signal("TERM"); }

void RunningApp::kill_now() { send_signal("KILL"); }

void RunningApp::stop() { send_signal("STOP"); }

void RunningApp::resume() { send_signal("CONT"); }

}  // namespace orivane::testing_support
