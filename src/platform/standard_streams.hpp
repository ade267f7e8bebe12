#pragma once
// The program's own lines (its addresses in test mode, a helper's replies, fatal errors) go to standard output and
// error. A Windows program of the GUI subsystem starts without a console: it keeps the pipes or files it was handed,
// else writes to the console of whoever started it, if any. Lines end in a plain line feed on every system, so a
// reader on either side splits them the same way. The text is UTF-8 for a pipe or a file; a Windows console is given
// it as wide characters through std::cout and std::cerr, so it reads right whatever the console's code page (the
// program's own lines go through those two, not the C streams).

namespace orivane::platform {

// Called once at process start, before anything is written.
void connect_standard_streams();

}  // namespace orivane::platform
