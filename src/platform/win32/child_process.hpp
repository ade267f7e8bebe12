#pragma once
// A started child on pipes: its input is an anonymous pipe, its output a named pipe read with overlapped I/O so
// that a read can wait with a time-out, and its error output goes to NUL. It inherits those three handles only.

#include <memory>
#include <string>
#include <vector>

#include "platform/processes.hpp"
#include "platform/win32/handle.hpp"

namespace orivane::platform::win32 {

core::Result<std::unique_ptr<ChildProcess>> start_child(const std::string& program,
                                                        const std::vector<std::string>& args);

// A child apart from us: NUL for its standard input and error, its standard output a pipe to us (read like a
// child's), those the only handles it inherits, and a process group of its own.
core::Result<std::unique_ptr<DetachedProcess>> start_detached(const std::string& program,
                                                              const std::vector<std::string>& args);

}  // namespace orivane::platform::win32
