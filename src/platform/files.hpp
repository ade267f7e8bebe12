#pragma once
// Files: the file-system service. Every path is a Windows path text (UTF-8, "\" separators, a drive letter);
// names are matched without regard to letter case. A path on no drive, a name with characters Windows refuses,
// or a link leading out of its drive fails with an error value and touches nothing.

#include <chrono>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/result.hpp"

namespace orivane::platform {

// Attribute bits of a directory entry (the values Windows uses).
namespace file_attribute {
constexpr std::uint32_t read_only = 0x1;
constexpr std::uint32_t hidden = 0x2;
constexpr std::uint32_t system = 0x4;
constexpr std::uint32_t directory = 0x10;
constexpr std::uint32_t archive = 0x20;
constexpr std::uint32_t reparse_point = 0x400;
}  // namespace file_attribute

namespace reparse_tag {
constexpr std::uint32_t mount_point = 0xA0000003;
constexpr std::uint32_t symlink = 0xA000000C;
// Name surrogates (links, junctions) stand for another entry rather than being one.
constexpr bool is_name_surrogate(std::uint32_t tag) { return (tag & 0x20000000u) != 0; }
}  // namespace reparse_tag

struct FileInfo {
  std::string name;  // the entry's own name as stored (case kept)
  std::uint32_t attributes = 0;
  std::uint32_t reparse_tag = 0;  // 0 unless attributes hold reparse_point
  std::uint64_t size = 0;
  std::chrono::system_clock::time_point last_write{};

  bool is_directory() const { return (attributes & file_attribute::directory) != 0; }
  // A directory that is not a link or junction standing for another one.
  bool is_real_directory() const {
    return is_directory() &&
           !((attributes & file_attribute::reparse_point) != 0 && reparse_tag::is_name_surrogate(reparse_tag));
  }
};

enum class ExistingTarget { replace, fail };

class Files {
 public:
  virtual ~Files() = default;

  // The entries directly in a folder, in the order the file system returns them.
  virtual core::Result<std::vector<FileInfo>> list(std::string_view folder) = 0;
  // The entries with their names and attribute bits only (no size or time): the listing for walks over many
  // folders, where an implementation may take the kinds from the directory stream. By default `list`.
  virtual core::Result<std::vector<FileInfo>> list_names(std::string_view folder) { return list(folder); }
  // The entry itself; a link is described, not followed.
  virtual core::Result<FileInfo> info(std::string_view path) = 0;
  virtual bool exists(std::string_view path) = 0;
  // The path with every component in its stored case and links resolved.
  virtual core::Result<std::string> canonical(std::string_view path) = 0;
  // Where a symbolic link points, read from the link itself, so also when nothing is there: a full path (a relative
  // target taken from the link's folder). Fails for an entry that is no symbolic link.
  virtual core::Result<std::string> link_target(std::string_view path) = 0;

  virtual core::Result<std::string> read_file(std::string_view path) = 0;
  // Creates or truncates the file, writes the bytes and flushes them to disk before returning.
  virtual core::Result<void> write_file(std::string_view path, std::string_view bytes) = 0;
  // Writes the bytes to the temporary twin `temp_name` in the same folder (the file name plus ".tmp" when empty),
  // flushes it and renames it over the file: a reader sees the old or the new content, never a mix.
  virtual core::Result<void> write_file_atomic(std::string_view path, std::string_view bytes,
                                               std::string_view temp_name) = 0;
  // As write_file_atomic through the twin "<name>.tmp", with nothing flushed to disk: for a file made again at every
  // use (a pop-up's backdrop picture), which a crash may lose but no reader ever sees torn. A flush costs a pop-up's
  // opening milliseconds on a busy disk.
  virtual core::Result<void> replace_file(std::string_view path, std::string_view bytes) = 0;

  // Moves or renames a file or folder on one drive. With ExistingTarget::fail an existing target other than
  // the source itself fails with error_code::already_exists; a change of letter case only always succeeds.
  virtual core::Result<void> rename(std::string_view from, std::string_view to, ExistingTarget existing) = 0;
  virtual core::Result<void> copy_file(std::string_view from, std::string_view to, ExistingTarget existing) = 0;
  // Creates the folder and every missing parent; an existing folder is success.
  virtual core::Result<void> create_folder(std::string_view path) = 0;
  virtual core::Result<void> remove_file(std::string_view path) = 0;
  virtual core::Result<void> remove_folder(std::string_view path) = 0;  // an empty folder
  // Moves the entry to the recycle bin; it is never deleted.
  virtual core::Result<void> recycle(std::string_view path) = 0;
  // Sets the hidden and system bits of an entry (other bits of `attributes` are ignored).
  virtual core::Result<void> set_attributes(std::string_view path, std::uint32_t attributes) = 0;

  // A path text that reached the program from outside (an environment variable, a command-line argument)
  // as the program's own path text.
  virtual std::string from_outside(std::string_view text) = 0;
  // The reverse: the host path text a program path stands for, for services outside the program that read
  // host paths (the pages' local-file scheme). Fails for a path on no drive.
  virtual core::Result<std::string> to_outside(std::string_view path) = 0;
  // The path as the person knows it, for what the program tells them: the program's own path text, unless the
  // platform shows some paths in another form (the simulated world: a host path, which reached the program on drive
  // Z:, in the host's form, as the run was given it).
  virtual std::string display_path(std::string_view path) { return std::string(path); }
  virtual std::string current_folder() = 0;

  // Marks a stretch in which the caller reads many entries of the same folders (a scan) and changes nothing:
  // until the matching end, an implementation may remember how folder paths resolve. Stretches may nest.
  virtual void begin_read_batch() {}
  virtual void end_read_batch() {}
};

// Where a write of `path` must land for a symbolic link to stay one: the link's final target when `path` is a
// symbolic link, whether or not that target exists (the write then makes it), else `path` itself. A user file the
// person keeps elsewhere and links into place is replaced beside its target, never by a file of the link's own.
// Fails when the link cannot be followed to its end (a loop, a link that cannot be read).
core::Result<std::string> write_destination(Files& files, std::string_view path);

// A read batch of a file service for the lifetime of the object.
class ReadBatch {
 public:
  explicit ReadBatch(Files& files) : m_files(files) { m_files.begin_read_batch(); }
  ~ReadBatch() { m_files.end_read_batch(); }
  ReadBatch(const ReadBatch&) = delete;
  ReadBatch& operator=(const ReadBatch&) = delete;

 private:
  Files& m_files;
};

}  // namespace orivane::platform
