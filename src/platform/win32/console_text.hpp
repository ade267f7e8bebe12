#pragma once
// The program's text for a console, as wide characters: a console shows them whatever its code page, where the
// program's UTF-8 bytes would be read in that code page (936, 437) and come out garbled. A pipe or a file keeps the
// UTF-8 bytes as they are.

#include <windows.h>

#include <cstdio>
#include <memory>
#include <streambuf>

namespace orivane::platform::win32 {

// A stream buffer that writes each piece to the console at once, as wide text; a character cut between two pieces
// waits for its rest. None when `handle` is no console (a pipe, a file, none at all).
std::unique_ptr<std::streambuf> console_text_buffer(HANDLE handle);

// Points `file` at the console this process is attached to, opened for reading as well as writing: a console is
// known by its mode, which a handle opened for writing only ("w") may not read, and the text would go out as bytes.
// False without a console.
bool reopen_on_console(std::FILE* file);

}  // namespace orivane::platform::win32
