/*
 * Replaces libjpeg's error exit and message callbacks so that a failure formats its text and then
 * long-jumps.
 */
#include "imaging/jpeg_errors.hpp"

#include <jerror.h>

namespace orivane::imaging::detail {

namespace {

[[noreturn]] void fail(j_common_ptr info) {
  // The cast back works because manager is the first member of JpegErrors.
  auto* errors = reinterpret_cast<JpegErrors*>(info->err);
  info->err->format_message(info, errors->message);
  std::longjmp(errors->jump, 1);
}

void on_message(j_common_ptr info, int level) {
  // Negative levels are warnings; other warnings and trace messages are dropped.
  if (level < 0 && info->err->msg_code == JWRN_JPEG_EOF) fail(info);
}

}  // namespace

jpeg_error_mgr* install_jpeg_errors(JpegErrors& errors) {
  jpeg_error_mgr* manager = jpeg_std_error(&errors.manager);
  manager->error_exit = fail;
  manager->emit_message = on_message;
  return manager;
}

}  // namespace orivane::imaging::detail
