#include "platform/files.hpp"

namespace orivane::platform {

core::Result<std::string> write_destination(Files& files, std::string_view path) {
  const auto entry = files.info(path);
  const bool is_link =
      entry && (entry->attributes & file_attribute::reparse_point) != 0 && entry->reparse_tag == reparse_tag::symlink;
  if (!is_link) return std::string(path);
  return files.canonical(path);
}

}  // namespace orivane::platform
