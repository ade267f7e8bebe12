#include "platform/standard_streams.hpp"

#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <cstdio>

namespace orivane::platform {
namespace {

bool has_handle(DWORD which) {
  const HANDLE handle = ::GetStdHandle(which);
  return handle != nullptr && handle != INVALID_HANDLE_VALUE;
}

}  // namespace

void connect_standard_streams() {
  const bool has_output = has_handle(STD_OUTPUT_HANDLE);
  const bool has_error = has_handle(STD_ERROR_HANDLE);
  // Only the streams nobody handed over go to the parent's console; a pipe or file that was handed over stays.
  if ((!has_output || !has_error) && ::AttachConsole(ATTACH_PARENT_PROCESS)) {
    if (!has_output) (void)std::freopen("CONOUT$", "w", stdout);
    if (!has_error) (void)std::freopen("CONOUT$", "w", stderr);
  }
  // Text mode would turn each line feed into a carriage return and a line feed.
  (void)::_setmode(::_fileno(stdout), _O_BINARY);
  (void)::_setmode(::_fileno(stderr), _O_BINARY);
}

}  // namespace orivane::platform
