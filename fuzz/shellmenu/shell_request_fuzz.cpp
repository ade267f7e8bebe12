// Any bytes as a host's request line or a client's reply line: reading fails with a text or gives a record that
// writes and reads back to the same line.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "shellmenu/protocol.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace orivane::shellmenu;
  const std::string_view line(reinterpret_cast<const char*>(data), size);
  if (const auto request = parse_shell_request(line)) {
    const std::string written = write_request(*request);
    const auto again = parse_shell_request(written);
    // Escaping may lengthen a line past what the host reads.
    if (written.size() <= max_request_line && (!again || write_request(*again) != written)) std::abort();
  } else if (request.error().message.empty()) {
    std::abort();
  }
  if (const auto reply = read_response(line)) {
    const std::string written = write_response(*reply);
    const auto again = read_response(written);
    if (!again || write_response(*again) != written) std::abort();
  } else if (reply.error().message.empty()) {
    std::abort();
  }
  return 0;
}
