#pragma once
// One page's lasting bridge connection to a running program: calls with arguments, and the events it hears
// in between, kept in order. The socket lives in page_connection.cpp, so Beast's templates expand once.

#include <boost/json.hpp>
#include <memory>
#include <string>

namespace orivane::testing_support {

class PageConnection {
 public:
  PageConnection(unsigned short port, const std::string& token, const std::string& label);
  ~PageConnection();

  // The reply to the call; events that come first are kept.
  boost::json::object call(const std::string& command, boost::json::object args = {});

  // Reads until the program closes the connection, answering its close as a browser does: the program's side then
  // closes first and waits out its time (TIME_WAIT) on the program's port.
  void wait_for_close();

  // The payload of the first event of that name heard so far or before the deadline, taken out of the list.
  boost::json::value take_event(const std::string& name);

 private:
  struct Socket;
  std::unique_ptr<Socket> m_socket;
};

}  // namespace orivane::testing_support
