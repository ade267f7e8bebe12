#pragma once
// The real program started in the background on a given world, in test mode on a given data folder or outside
// it, for process tests: its address lines, the shell's control page, a page's bridge connection, and its end
// by a termination signal (or a kill, when a failed test leaves it running). The bridge and control calls are
// compiled once, in running_app.cpp: Beast's templates cost each file that would expand them. A sanitizer's report
// goes to a file in the scratch folder; one found when the RunningApp goes is printed and fails the test.

#include <boost/json.hpp>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "support/eventually.hpp"
#include "support/run_program.hpp"
#include "support/temp_folder.hpp"

namespace orivane::testing_support {

class RunningApp {
 public:
  // Whether the constructor waits for the program's control address (the program then serves its pages), or only
  // for its start, for a start that may end without serving (the control calls need the address).
  enum class Wait { for_address, for_start };
  // An empty `data` starts the program outside test mode, on its own folder inside the world; `variables`
  // ("NAME=value") are set for it too.
  RunningApp(const std::filesystem::path& world, const std::filesystem::path& data, const TempFolder& scratch,
             Wait wait = Wait::for_address, const std::vector<std::string>& variables = {});
  ~RunningApp();
  RunningApp(const RunningApp&) = delete;
  RunningApp& operator=(const RunningApp&) = delete;

  // Waits for an output line matching the pattern; throws when it never comes.
  std::smatch wait_for_line(const std::string& pattern);

  struct ControlReply {
    unsigned status = 0;
    std::string body;
  };

  // What a person does on the shell's control page.
  ControlReply post_control(const std::string& target);

  // What the control page shows: the windows, the tray, the dialogs and start at logon.
  boost::json::object control_status();

  // Opens the settings page from the tray and returns its get_state reply once the first scan has made the
  // state ready (or the last reply, not ready, at the deadline). The program then handles signals.
  boost::json::object open_settings_when_ready();

  // Calls a command as the page of `label` and returns the reply message.
  boost::json::object invoke(const std::string& label, const std::string& command,
                             const boost::json::object& args = {});

  // Sends `count` calls of one command at once, as a page does when a person clicks fast, then returns
  // the replies.
  std::vector<boost::json::object> invoke_burst(const std::string& label, const std::string& command,
                                                const boost::json::object& args, int count);

  // Sends `count` calls of one command as the page of `label` and returns at once: the page's connection stays
  // open, and the program goes on with the calls while the test does what comes next.
  void call_without_waiting(const std::string& label, const std::string& command, const boost::json::object& args,
                            int count);

  void terminate();
  // Waits for the program to end and gives its exit status (128 + the signal's number when a signal ended it);
  // throws when it does not end.
  int wait_for_exit();
  // Ends the program at once, as a crash or the task manager would: no shutdown runs.
  void kill_now();
  // Stops the program as a debugger or a pending crash report would, and lets it go on again.
  void stop();
  void resume();
  bool ended() const { return std::filesystem::exists(m_code_file); }

  const std::string& output() const { return m_output; }
  // The sanitizers' reports so far (the program's and its children's); empty when there is none.
  std::string sanitizer_report() const;
  std::string standard_error() const { return read_text_file(m_err); }
  std::string pid() const {
    std::string text = read_text_file(m_pid_file);
    while (!text.empty() && (text.back() == '\n' || text.back() == ' ')) text.pop_back();
    return text;
  }
  unsigned short port() const { return m_port; }
  const std::string& token() const { return m_token; }

 private:
  void send_signal(const char* name);
  std::string host() const { return "127.0.0.1:" + std::to_string(m_port); }

  enum class Method { get, post };
  ControlReply control_request(Method method, const std::string& target);

  std::filesystem::path m_out;
  std::filesystem::path m_err;
  std::filesystem::path m_pid_file;
  std::filesystem::path m_code_file;
  std::filesystem::path m_sanitizer_log;
  struct OpenPages;
  std::shared_ptr<OpenPages> m_open_pages;  // the connections of call_without_waiting
  std::string m_output;
  unsigned short m_port = 0;
  std::string m_token;
};

}  // namespace orivane::testing_support
