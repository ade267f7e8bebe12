#pragma once
// Tests set environment variables with the POSIX calls; the Windows C runtime names them differently. This header
// is forced into the Windows build's test programs only (cmake/windows.cmake).
#include <stdlib.h>

inline int setenv(const char* name, const char* value, int /*overwrite*/) { return _putenv_s(name, value); }
inline int unsetenv(const char* name) { return _putenv_s(name, ""); }
