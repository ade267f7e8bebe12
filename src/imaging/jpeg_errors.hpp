#pragma once
// libjpeg reports errors by calling back; these callbacks jump back to the caller's setjmp with the
// message kept, so a corrupt or truncated stream becomes an error value instead of an exit.
// Callers must construct every object with a destructor before their setjmp.

#include <csetjmp>
#include <cstddef>
#include <cstdio>

// jpeglib.h uses size_t and FILE without including their headers.
// clang-format off
#include <jpeglib.h>
// clang-format on

namespace orivane::imaging::detail {

struct JpegErrors {
  jpeg_error_mgr manager{};
  std::jmp_buf jump{};
  char message[JMSG_LENGTH_MAX] = {};
};

// Installs the callbacks; also turns the "premature end" warning into an error, so a truncated file
// is refused rather than shown half grey.
jpeg_error_mgr* install_jpeg_errors(JpegErrors& errors);

}  // namespace orivane::imaging::detail
