#pragma once
// The JSON form of the configuration records. The file side turns the bytes of config.json into a
// `Config` and back; the command side reads the record arguments of the settings, fence and widget
// updates. Reading is strict: one bad value anywhere fails the whole read with the reader's text.
// Other payloads (the state snapshot) write the records with core::json::write, compact.

#include <boost/json/value.hpp>
#include <optional>
#include <string>
#include <string_view>

#include "config/records.hpp"
#include "core/json/text_events.hpp"
#include "core/result.hpp"

namespace orivane::config {

// Exactly one JSON value (a `Config` object, or its array form) with only white space around it;
// a failure's text ends with " at line L column C", and `explained`, when given, receives it in parts.
core::Result<Config> parse_config(std::string_view bytes, std::optional<core::json::TextFailure>* explained = nullptr);

// The record arguments of update_settings, update_fence and update_widget. A key that the
// argument leaves out takes the record's default, not the stored value.
core::Result<Settings> read_settings_arg(const boost::json::value& value);
core::Result<Fence> read_fence_arg(const boost::json::value& value);
core::Result<Widget> read_widget_arg(const boost::json::value& value);

// The text of config.json: every key in declared order, absent values as null, two spaces per
// level, no final line break.
std::string config_file_text(const Config& config);

}  // namespace orivane::config
