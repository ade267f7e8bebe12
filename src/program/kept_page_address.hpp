#pragma once
// The page bridge's address kept across starts for a person's test runs: ORIVANE_PAGE_ADDRESS_FILE names a file
// (a host path; scripts/run keeps it in a kept run's folder) holding {"port", "token"}. A start serves on them
// again when they read, so that the pages a person left open reconnect, and writes down where it serves.

#include <optional>
#include <string>

#include "core/result.hpp"
#include "platform/files.hpp"
#include "webshell/bridge/server.hpp"

namespace orivane::program {

struct KeptPageAddress {
  std::string file;                                     // the platform's path of the file
  std::optional<webshell::bridge::ServeAgain> address;  // none when the file is absent or does not read
  std::optional<std::string> note;                      // why a file that exists was not taken, for the person
};

// None when ORIVANE_PAGE_ADDRESS_FILE is unset.
std::optional<KeptPageAddress> read_kept_page_address(platform::Files& files);

core::Result<void> keep_page_address(platform::Files& files, const std::string& file, unsigned short port,
                                     const std::string& token);

}  // namespace orivane::program
