#pragma once
// What the simulated file dialogs read and record: "file_dialog_answers": [path or null], the person's choices in
// the order the dialogs open (a dialog that finds none left is cancelled), and "file_dialogs": [{"title",
// "options", "folder", "types"}] every dialog shown, its file types written "name|patterns".

#include <cstdint>
#include <string>
#include <type_traits>
#include <vector>

#include "core/json/record.hpp"

namespace orivane::platform::sim {

struct FileDialogEntry {
  std::string title;
  std::uint32_t options = 0;
  std::string folder;
  std::vector<std::string> types;
};

const core::json::Record<FileDialogEntry>& json_record(std::type_identity<FileDialogEntry>);

}  // namespace orivane::platform::sim
