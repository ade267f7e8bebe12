#pragma once
// One job for the icon thread: draw the shell icon of `source` into the icon cache under `key`. The
// desktop refresh sends the jobs of one refresh as one batch.

#include <cstdint>
#include <string>
#include <vector>

namespace orivane::scanner {

struct IconRequest {
  std::string key;     // a desktop item's id (pins and search hits use keys of their own)
  std::string source;  // the path whose icon is drawn
  std::uint64_t mtime = 0;
  bool operator==(const IconRequest&) const = default;
};

using IconBatch = std::vector<IconRequest>;

}  // namespace orivane::scanner
