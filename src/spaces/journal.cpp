#include "spaces/journal.hpp"

#include <boost/json/parse.hpp>

#include "core/log.hpp"
#include "core/winpath.hpp"
#include "spaces/desktop_access.hpp"
#include "spaces/folder_path.hpp"

namespace orivane::spaces {

const core::json::Record<Journal>& json_record(std::type_identity<Journal>) {
  static const core::json::Record<Journal> record{"Journal",
                                                  {{"desktop", &Journal::desktop}, {"wallpaper", &Journal::wallpaper}}};
  return record;
}

std::string journal_bytes(const Journal& journal) {
  return core::json::write_text(journal, core::json::Layout::compact);
}

std::optional<Journal> parse_journal(std::string_view bytes) {
  auto read = core::json::read_text<Journal>(bytes);
  if (!read) return std::nullopt;
  // The record reader lets an array stop early; the journal's array form has exactly its two fields.
  const auto start = bytes.find_first_not_of(" \t\r\n");
  if (start != std::string_view::npos && bytes[start] == '[') {
    boost::system::error_code error;
    const auto value = boost::json::parse(bytes, error);
    if (error || !value.is_array() || value.as_array().size() != 2) return std::nullopt;
  }
  return std::move(*read);
}

core::Result<void> write_recovery_journal(platform::Files& files, std::string_view data_dir, const Journal& journal) {
  const std::string target = core::winpath::join(data_dir, journal_file_name);
  if (journal.empty()) {
    if (!files.exists(target)) return core::ok();
    return files.remove_file(target);
  }
  std::string bytes = journal_bytes(journal);
  // Every switch ends by writing the journal; a file that already holds it was written and flushed before.
  if (const auto held = files.read_file(target); held && *held == bytes) return core::ok();
  return files.write_file_atomic(target, bytes, journal_temp_name);
}

std::optional<Journal> read_recovery_journal(platform::Files& files, std::string_view data_dir) {
  const auto bytes = files.read_file(core::winpath::join(data_dir, journal_file_name));
  if (!bytes) return std::nullopt;
  return parse_journal(*bytes);
}

Journal apply_recovery_journal(platform::Platform& platform, const Journal& journal) {
  Journal left;
  // An empty or relative folder would point the Desktop somewhere arbitrary; such an entry is dropped.
  if (journal.desktop && is_restorable_desktop(*journal.desktop)) {
    if (auto restored = set_desktop_folder(platform, *journal.desktop)) {
      core::write_log("spaces: 桌面位置已还原到 " + *journal.desktop);
    } else {
      core::write_log("spaces: 还原桌面位置失败 " + restored.error().message);
      left.desktop = journal.desktop;
    }
  }
  if (journal.wallpaper) set_desk_wallpaper(platform, *journal.wallpaper);
  return left;
}

void settle_journal_file(platform::Files& files, std::string_view data_dir, const Journal& left) {
  (void)write_recovery_journal(files, data_dir, left);
}

void restore_desktop_from_journal(platform::Platform& platform, std::string_view data_dir) {
  const auto journal = read_recovery_journal(platform.files, data_dir);
  if (!journal) return;
  platform.com.init_single_threaded();
  settle_journal_file(platform.files, data_dir, apply_recovery_journal(platform, *journal));
}

}  // namespace orivane::spaces
