#include "platform/sim/host_error.hpp"

#include <cerrno>
#include <cstring>

#include "platform/types.hpp"

namespace orivane::platform::sim {
namespace {

int windows_code(int errnum) {
  switch (errnum) {
    case ENOENT:
      return error_code::file_not_found;
    case ENOTDIR:
      return error_code::path_not_found;
    case EACCES:
    case EPERM:
      return error_code::access_denied;
    case EROFS:
      return error_code::write_protected;
    case EEXIST:
      return error_code::already_exists;
    case ENOTEMPTY:
      return error_code::directory_not_empty;
    case EXDEV:
      return error_code::not_same_device;
    case ENOSPC:
      return error_code::disk_full;
    case ENAMETOOLONG:
      return error_code::name_too_long;
    case ENOMEM:
      return error_code::not_enough_memory;
    case EMFILE:
    case ENFILE:
      return error_code::too_many_open_files;
    case EBUSY:
      return error_code::sharing_violation;
    case EPIPE:
      return error_code::broken_pipe;
    case EISDIR:
      return error_code::access_denied;
    case ELOOP:
      return error_code::cant_resolve_filename;
    case EINVAL:
      return error_code::invalid_parameter;
    case ESRCH:
      return error_code::invalid_parameter;
    case ETIMEDOUT:
      return error_code::timeout;
    default:
      return error_code::invalid_parameter;
  }
}

}  // namespace

core::Error host_error(int errnum) { return {windows_code(errnum), std::strerror(errnum)}; }

core::Error last_host_error() { return host_error(errno); }

core::Error make_error(int code, std::string message) { return {code, std::move(message)}; }

core::Error not_found_error() {
  return make_error(error_code::file_not_found, "The system cannot find the file specified.");
}

core::Error in_use_error() {
  return make_error(error_code::sharing_violation,
                    "The process cannot access the file because it is being used by another process.");
}

}  // namespace orivane::platform::sim
