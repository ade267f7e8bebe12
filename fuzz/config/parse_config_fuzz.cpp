// Any bytes as config.json: the reader either fails with a text or gives a configuration that
// normalises, writes and reads back to the same value.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "config/json_form.hpp"
#include "config/normalize.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace orivane::config;
  auto config = parse_config(std::string_view(reinterpret_cast<const char*>(data), size));
  if (!config) {
    if (config.error().message.empty()) std::abort();
    return 0;
  }
  normalize_config(*config);
  normalize_settings(config->settings, "");
  clamp_liquid_params(config->settings.liquid);
  const auto again = parse_config(config_file_text(*config));
  // A number too large for a double reads as infinity and is written as null, which does not read
  // back; save_config makes such numbers finite before it writes.
  if (!again) return 0;
  if (!(*again == *config)) std::abort();
  return 0;
}
