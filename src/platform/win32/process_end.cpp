#include "platform/process_end.hpp"

#include <windows.h>

#include <cstdlib>

namespace orivane::platform {

// `_Exit` is `ExitProcess`, which still detaches every module; terminating the process runs none of them.
void end_this_process(int code) {
  ::TerminateProcess(::GetCurrentProcess(), static_cast<UINT>(code));
  std::_Exit(code);  // only should the system refuse: the ordinary exit still ends the process
}

}  // namespace orivane::platform
