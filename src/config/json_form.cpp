/*
 * Binds the generic JSON reader and writer of core::json to the configuration records: file text
 * goes through read_text, an already parsed argument through read_value. A failed read is passed
 * on unchanged as the result's error.
 */
#include "config/json_form.hpp"

#include "core/json/json.hpp"

namespace orivane::config {

core::Result<Config> parse_config(std::string_view bytes, std::optional<core::json::TextFailure>* explained) {
  return core::json::read_text<Config>(bytes, explained);
}

core::Result<Settings> read_settings_arg(const boost::json::value& value) {
  return core::json::read_value<Settings>(value);
}

core::Result<Fence> read_fence_arg(const boost::json::value& value) { return core::json::read_value<Fence>(value); }

core::Result<Widget> read_widget_arg(const boost::json::value& value) { return core::json::read_value<Widget>(value); }

std::string config_file_text(const Config& config) {
  return core::json::write_text(config, core::json::Layout::indented);
}

}  // namespace orivane::config
