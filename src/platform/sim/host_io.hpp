#pragma once
// Whole-file reads and flushed writes on host paths, shared by the file service and the world's state file.

#include <string>
#include <string_view>

#include "core/result.hpp"

namespace orivane::platform::sim {

// Closes the descriptor when it goes (-1: none).
class Descriptor {
 public:
  explicit Descriptor(int fd) : m_fd(fd) {}
  ~Descriptor();
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  int get() const { return m_fd; }

 private:
  int m_fd;
};

// Writes every byte to the descriptor, retrying interrupted and partial writes.
core::Result<void> write_all(int fd, std::string_view bytes);
core::Result<std::string> read_host_file(const std::string& path);
// Reads an open file to its end and closes the descriptor.
core::Result<std::string> read_host_descriptor(int fd);
// How far a write must reach before it counts as done.
enum class Durability {
  disk,     // flushed to disk: a user's file, which must survive a power cut
  process,  // in the host's page cache: state that stands for what Windows keeps in memory, which must only
            // never be seen torn and survive the end of any process
};

// Creates or truncates, writes everything, flushes to disk when asked.
core::Result<void> write_host_file(const std::string& path, std::string_view bytes,
                                   Durability durability = Durability::disk);
// Writes the twin, renames it over the file and, for `disk`, flushes both; the twin is removed on failure.
core::Result<void> write_host_file_atomic(const std::string& path, const std::string& twin, std::string_view bytes,
                                          Durability durability = Durability::disk);
// Flushes a folder's entries (after a rename inside it).
void flush_host_folder(const std::string& folder);

}  // namespace orivane::platform::sim
