#include "platform/file_dialogs.hpp"

namespace orivane::platform {
namespace {

std::string patterns_of(const std::vector<std::string>& extensions) {
  std::string patterns;
  for (const auto& extension : extensions) {
    if (!patterns.empty()) patterns += ';';
    patterns += extension == "*" ? "*.*" : "*." + extension;
  }
  return patterns;
}

}  // namespace

FileDialogSetup file_dialog_setup(const FileDialogRequest& request) {
  using namespace file_dialog_option;
  // Only file-system paths can be handed on; the program's working folder stays where it is.
  FileDialogSetup setup{.options = force_filesystem | no_change_dir | path_must_exist,
                        .title = request.title,
                        .folder = request.start_folder};
  if (request.kind == FileDialogRequest::Kind::pick_folder) {
    setup.options |= pick_folders;
    return setup;
  }
  setup.options |= file_must_exist;
  for (const auto& filter : request.filters) {
    if (!filter.extensions.empty()) setup.types.push_back({filter.name, patterns_of(filter.extensions)});
  }
  return setup;
}

}  // namespace orivane::platform
