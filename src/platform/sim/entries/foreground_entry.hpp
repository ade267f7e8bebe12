#pragma once
// Who may move the foreground: "foreground_policy": "allow" | "refuse" (no change of the foreground succeeds) |
// "attached" (only a caller of the window's own process, or one whose thread is joined to the foreground
// window's thread, may move it), and "input_attachments": [{"from", "to"}], the thread pairs joined now.

#include <cstdint>
#include <string_view>
#include <type_traits>
#include <vector>

#include "core/json/record.hpp"
#include "platform/sim/entries/named_value_rule.hpp"

namespace orivane::platform::sim {

enum class ForegroundPolicy { allow, refuse, attached };

struct InputAttachmentEntry {
  std::uint32_t from = 0;
  std::uint32_t to = 0;
};

const std::vector<std::string_view>& value_names(std::type_identity<ForegroundPolicy>);
const core::json::Record<InputAttachmentEntry>& json_record(std::type_identity<InputAttachmentEntry>);

}  // namespace orivane::platform::sim
