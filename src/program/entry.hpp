#pragma once
// Process entry: picks the helper mode from the command line or builds the desktop application.

namespace orivane::program {

[[noreturn]] void program_entry(int argc, char** argv);

}  // namespace orivane::program
