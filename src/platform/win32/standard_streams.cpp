#include "platform/standard_streams.hpp"

#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <cstdio>
#include <iostream>

#include "platform/win32/console_text.hpp"

namespace orivane::platform {
namespace {

bool has_handle(DWORD which) {
  const HANDLE handle = ::GetStdHandle(which);
  return handle != nullptr && handle != INVALID_HANDLE_VALUE;
}

// A stream that ends in a console writes wide text to it. The buffer lives as long as the process: the streams are
// flushed at its very end, after every object of static storage is gone.
void speak_wide_to_a_console(std::FILE* file, std::ostream& stream) {
  std::fflush(file);
  auto buffer = win32::console_text_buffer(reinterpret_cast<HANDLE>(::_get_osfhandle(::_fileno(file))));
  if (buffer) stream.rdbuf(buffer.release());
}

}  // namespace

void connect_standard_streams() {
  const bool has_output = has_handle(STD_OUTPUT_HANDLE);
  const bool has_error = has_handle(STD_ERROR_HANDLE);
  // Only the streams nobody handed over go to the parent's console; a pipe or file that was handed over stays.
  if ((!has_output || !has_error) && ::AttachConsole(ATTACH_PARENT_PROCESS)) {
    if (!has_output) (void)win32::reopen_on_console(stdout);
    if (!has_error) (void)win32::reopen_on_console(stderr);
  }
  // Text mode would turn each line feed into a carriage return and a line feed.
  (void)::_setmode(::_fileno(stdout), _O_BINARY);
  (void)::_setmode(::_fileno(stderr), _O_BINARY);
  speak_wide_to_a_console(stdout, std::cout);
  speak_wide_to_a_console(stderr, std::cerr);
}

}  // namespace orivane::platform
