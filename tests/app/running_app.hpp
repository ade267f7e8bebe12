#pragma once
// The real program started in the background on a given world, in test mode on a given data folder or outside
// it, for process tests: its address lines, the shell's control page, a page's bridge connection, and its end
// by a termination signal.

#include <boost/asio/connect.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <boost/beast/websocket.hpp>
#include <boost/json.hpp>
#include <chrono>
#include <cstdlib>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "support/run_program.hpp"
#include "support/temp_folder.hpp"

namespace orivane::testing_support {

// Waits up to 20 s for the world to show what the program did from its own threads.
template <typename Check>
bool eventually(Check check) {
  for (int i = 0; i < 400; ++i) {
    if (check()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return false;
}

class RunningApp {
 public:
  // An empty `data` starts the program outside test mode, on its own folder inside the world.
  RunningApp(const std::filesystem::path& world, const std::filesystem::path& data, const TempFolder& scratch)
      : m_out(scratch / "out"), m_pid_file(scratch / "pid") {
    // A shell stays the program's parent and reaps it the moment it ends, as a desktop's init would, so that
    // an ended program cannot be opened by id any more.
    const std::string pid_temp = (scratch / "pid.tmp").string();
    const std::string command =
        "(ORIVANE_SIM_ROOT=" + shell_quoted(world.string()) + " ORIVANE_DATA_DIR=" + shell_quoted(data.string()) + " " +
        shell_quoted(ORIVANE_EXE) + " </dev/null >" + shell_quoted(m_out.string()) + " 2>" +
        shell_quoted((scratch / "err").string()) + " & echo $! >" + shell_quoted(pid_temp) + " && mv " +
        shell_quoted(pid_temp) + " " + shell_quoted(m_pid_file.string()) + "; wait) >/dev/null 2>&1 &";
    std::system(command.c_str());
    const std::smatch control =
        wait_for_line(R"(orivane: control http://127\.0\.0\.1:(\d+)/shell/\?token=([0-9a-f]+)\n)");
    if (!eventually([&] { return std::filesystem::exists(m_pid_file); })) {
      throw std::runtime_error("no process id in " + m_pid_file.string());
    }
    m_port = static_cast<unsigned short>(std::stoi(control[1]));
    m_token = control[2];
  }

  // Waits up to 30 s for an output line matching the pattern; throws when it never comes.
  std::smatch wait_for_line(const std::string& pattern) {
    const std::regex wanted(pattern);
    for (int i = 0; i < 600; ++i) {
      m_output = read_text_file(m_out);
      std::smatch found;
      if (std::regex_search(m_output, found, wanted)) return found;
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    throw std::runtime_error("no output line " + pattern + " in:\n" + m_output);
  }

  struct ControlReply {
    unsigned status = 0;
    std::string body;
  };

  // What a person does on the shell's control page.
  ControlReply post_control(const std::string& target) {
    return control_request(boost::beast::http::verb::post, target + "&token=" + m_token);
  }

  // What the control page shows: the windows, the tray, the dialogs and start at logon.
  boost::json::object control_status() {
    return boost::json::parse(control_request(boost::beast::http::verb::get, "/shell/status?token=" + m_token).body)
        .as_object();
  }

  // Opens the settings page from the tray and returns its get_state reply once the first scan has made the
  // state ready (or the last reply, not ready, after ten seconds). The program then handles signals.
  boost::json::object open_settings_when_ready() {
    post_control("/shell/tray/menu?id=settings");
    wait_for_line("orivane: page settings ");
    boost::json::object reply;
    for (int attempt = 0; attempt < 200; ++attempt) {
      reply = invoke("settings", "get_state");
      if (!reply["ok"].as_bool() || reply["value"].at("ready").as_bool()) break;
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return reply;
  }

  // Calls a command as the page of `label` and returns the reply message.
  boost::json::object invoke(const std::string& label, const std::string& command,
                             const boost::json::object& args = {}) {
    return invoke_burst(label, command, args, 1).back();
  }

  // Sends `count` calls of one command at once, as a page does when a person clicks fast, then returns
  // the replies.
  std::vector<boost::json::object> invoke_burst(const std::string& label, const std::string& command,
                                                const boost::json::object& args, int count) {
    namespace websocket = boost::beast::websocket;
    boost::asio::io_context io;
    websocket::stream<boost::beast::tcp_stream> socket(io);
    boost::beast::get_lowest_layer(socket).connect({boost::asio::ip::make_address("127.0.0.1"), m_port});
    socket.set_option(websocket::stream_base::decorator(
        [origin = "http://" + host()](websocket::request_type& request) { request.set("Origin", origin); }));
    socket.handshake(host(), "/bridge?label=" + label + "&token=" + m_token);
    for (int id = 1; id <= count; ++id) {
      socket.write(boost::asio::buffer(boost::json::serialize(
          boost::json::object{{"kind", "invoke"}, {"id", id}, {"command", command}, {"args", args}})));
    }
    std::vector<boost::json::object> replies;
    while (static_cast<int>(replies.size()) < count) {
      boost::beast::flat_buffer buffer;
      socket.read(buffer);
      auto message = boost::json::parse(boost::beast::buffers_to_string(buffer.data())).as_object();
      if (message["kind"] == "reply") replies.push_back(std::move(message));
    }
    return replies;
  }

  void terminate() { std::system(("kill -TERM " + pid()).c_str()); }
  // Ends the program at once, as a crash or the task manager would: no shutdown runs.
  void kill_now() { std::system(("kill -KILL " + pid()).c_str()); }

  const std::string& output() const { return m_output; }
  std::string pid() const {
    std::string text = read_text_file(m_pid_file);
    while (!text.empty() && (text.back() == '\n' || text.back() == ' ')) text.pop_back();
    return text;
  }
  unsigned short port() const { return m_port; }
  const std::string& token() const { return m_token; }

 private:
  std::string host() const { return "127.0.0.1:" + std::to_string(m_port); }

  ControlReply control_request(boost::beast::http::verb verb, const std::string& target) {
    namespace http = boost::beast::http;
    boost::asio::io_context io;
    boost::beast::tcp_stream stream(io);
    stream.connect({boost::asio::ip::make_address("127.0.0.1"), m_port});
    http::request<http::string_body> request{verb, target, 11};
    request.set(http::field::host, host());
    request.set(http::field::origin, "http://" + host());
    request.prepare_payload();
    http::write(stream, request);
    boost::beast::flat_buffer buffer;
    http::response<http::string_body> response;
    http::read(stream, buffer, response);
    return {response.result_int(), response.body()};
  }

  std::filesystem::path m_out;
  std::filesystem::path m_pid_file;
  std::string m_output;
  unsigned short m_port = 0;
  std::string m_token;
};

}  // namespace orivane::testing_support
