// Lays out a desktop for the browser tests of the Windows program under Wine: writes the shortcuts it is given
// through the system's own shell, then points the user's Desktop at the folder, so the program scans this folder
// and never the Wine profile's default one (which Wine links to the person's home folder).
// Usage: orivane_fixture_desktop <desktop folder> [<shortcut file name> <target>]...
// Prints the reason and exits with 1 when anything fails; the documents and folders are the caller's.

#include <cstdio>
#include <span>
#include <string>

#include "core/winpath.hpp"
#include "platform/platform.hpp"

namespace {

constexpr const char* user_shell_folders = "Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\User Shell Folders";

int fail(const std::string& what, const orivane::core::Error& error) {
  std::fprintf(stderr, "orivane_fixture_desktop: %s: %s\n", what.c_str(), error.message.c_str());
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  const std::span<char*> arguments(argv, static_cast<std::size_t>(argc));
  if (arguments.size() < 2 || arguments.size() % 2 != 0) {
    std::fprintf(stderr, "usage: orivane_fixture_desktop <desktop folder> [<shortcut file name> <target>]...\n");
    return 1;
  }
  auto made = orivane::platform::make_platform();
  if (!made) return fail("no platform", made.error());
  orivane::platform::Platform& platform = **made;
  platform.com.init_single_threaded();

  const std::string folder = platform.files.from_outside(arguments[1]);
  if (!platform.files.exists(folder)) {
    if (auto created = platform.files.create_folder(folder); !created) return fail(folder, created.error());
  }
  for (std::size_t at = 2; at < arguments.size(); at += 2) {
    const std::string path = orivane::core::winpath::join(folder, arguments[at]);
    if (auto written = platform.shell.write_shortcut(path, {arguments[at + 1], "", "", "", ""}); !written) {
      return fail(path, written.error());
    }
  }
  // Written where the shell keeps the folder: Wine 8 has no SHSetKnownFolderPath.
  if (auto pointed = platform.registry.write(orivane::platform::RegistryRoot::current_user, user_shell_folders,
                                             "Desktop", orivane::platform::RegistryValue::string(folder));
      !pointed) {
    return fail("the Desktop", pointed.error());
  }
  return 0;
}
