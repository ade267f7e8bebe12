#include "platform/files.hpp"

#include <utility>

#include "platform/types.hpp"

namespace orivane::platform {

namespace {

// As many links in a row as Windows follows before it gives up on a path.
constexpr int max_link_hops = 63;

bool is_symbolic_link(Files& files, std::string_view path) {
  const auto entry = files.info(path);
  return entry && (entry->attributes & file_attribute::reparse_point) != 0 &&
         entry->reparse_tag == reparse_tag::symlink;
}

}  // namespace

core::Result<std::string> write_destination(Files& files, std::string_view path) {
  std::string at(path);
  for (int hop = 0; hop < max_link_hops; ++hop) {
    if (!is_symbolic_link(files, at)) return at;
    // A target that is there resolves through every further link at once; one that is gone is named by its link.
    if (auto resolved = files.canonical(at)) return resolved;
    auto next = files.link_target(at);
    if (!next) return next.error();
    at = *std::move(next);
  }
  return core::Error{error_code::cant_resolve_filename, "the links from " + std::string(path) + " do not end"};
}

}  // namespace orivane::platform
