#pragma once
// Shell: launching with the "open" verb, Explorer's reveal and properties, shortcut files, executables'
// version texts, item icons, and the program search path.

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/result.hpp"

namespace orivane::platform {

struct ShellOpen {
  std::string file;            // a path, a URI, a bare program name, or "explorer.exe"
  std::string parameters;      // handed to the started program as its command line, never to a shell
  std::string working_folder;  // empty for none
};

struct ShortcutLink {
  std::string target;
  std::string arguments;
  std::string working_folder;
  std::string icon_location;
  std::string description;
  bool operator==(const ShortcutLink&) const = default;
};

struct VersionTranslation {
  std::uint16_t language = 0;
  std::uint16_t code_page = 0;
  bool operator==(const VersionTranslation&) const = default;
};

// An executable's version texts: the translations it lists, and its string tables by translation.
struct VersionResource {
  std::vector<VersionTranslation> translations;
  struct StringTable {
    VersionTranslation translation;
    std::map<std::string, std::string> strings;  // "CompanyName" -> text
  };
  std::vector<StringTable> tables;
};

// Pixels top-down, four bytes each in the order blue, green, red, alpha.
struct Bitmap {
  std::uint32_t width = 0;
  std::uint32_t height = 0;
  std::vector<std::uint8_t> bgra;
};

// One item of the shell's Applications folder (installed programs and packaged apps); a name the shell cannot
// give, or gives as invalid UTF-16, is absent.
struct AppsFolderItem {
  std::optional<std::string> display_name;  // as the shell shows it
  std::optional<std::string> parsing_name;  // the desktop-absolute parsing name: an app id, a path, "{GUID}\..."
  bool operator==(const AppsFolderItem&) const = default;
};

// The items in the shell's order, up to the call that failed, if one did.
struct AppsFolderListing {
  std::vector<AppsFolderItem> items;
  std::optional<core::Error> failure;
};

class Shell {
 public:
  virtual ~Shell() = default;
  // Opens the file with the "open" verb, the started program shown normally. A failure's code is the shell's
  // result number (2 file not found, 5 access denied, 31 no association, ...).
  virtual core::Result<void> open(const ShellOpen& request) = 0;
  // Opens an Explorer window with the entry selected.
  virtual core::Result<void> reveal(std::string_view path) = 0;
  virtual core::Result<void> show_properties(std::string_view path) = 0;
  // Tells Explorer that file associations changed, so that it reloads its views.
  virtual void notify_association_changed() = 0;

  virtual core::Result<ShortcutLink> read_shortcut(std::string_view path) = 0;
  virtual core::Result<void> write_shortcut(std::string_view path, const ShortcutLink& link) = 0;
  // Fails with error_code::resource_type_not_found for a file without version texts.
  virtual core::Result<VersionResource> version_resource(std::string_view path) = 0;
  // The entry's shell icon at size by size pixels (a path or a "::{...}" shell entry).
  virtual core::Result<Bitmap> item_icon(std::string_view path, std::uint32_t size) = 0;

  // Needs a COM apartment on the calling thread.
  virtual AppsFolderListing apps_folder() = 0;

  // The folders of the program search path in order, as path texts.
  virtual std::vector<std::string> search_path() = 0;
  // The executable extensions list ("PATHEXT"), none when unset.
  virtual std::optional<std::string> executable_extensions() = 0;

  // What the user is doing as the shell sees it, in the system's numbering: 1 no one is logged on (or the
  // screen is locked), 2 busy with a full-screen program, 3 a full-screen Direct3D program, 4 presentation
  // mode, 5 accepting notifications, 6 quiet time, 7 an immersive app.
  virtual core::Result<std::uint32_t> user_notification_state() = 0;

  // --- dock tray ---
  // The Windows system folder ("C:\Windows\System32").
  virtual core::Result<std::string> system_folder() = 0;
  // Starts a program directly, without a console window; fails with error_code::elevation_required when the
  // system asks for an administrator's consent first.
  virtual core::Result<void> start_program(std::string_view path) = 0;
  // Starts a program with the "runas" verb, which shows the consent prompt; a failure's code is the shell's
  // result number (5 when the user declined).
  virtual core::Result<void> start_elevated(std::string_view path) = 0;
};

}  // namespace orivane::platform
