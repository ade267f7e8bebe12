#include "platform/sim/host_io.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "platform/sim/host_error.hpp"

namespace orivane::platform::sim {
namespace {

std::string folder_of(const std::string& path) {
  const auto slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

}  // namespace

Descriptor::~Descriptor() {
  if (m_fd >= 0) ::close(m_fd);
}

core::Result<void> write_all(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t written = ::write(fd, bytes.data(), bytes.size());
    if (written < 0) {
      if (errno == EINTR) continue;
      return last_host_error();
    }
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
  return core::ok();
}

core::Result<std::string> read_host_file(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return last_host_error();
  return read_host_descriptor(fd);
}

core::Result<std::string> read_host_descriptor(int descriptor) {
  Descriptor fd(descriptor);
  std::string out;
  char buffer[65536];
  for (;;) {
    const ssize_t got = ::read(fd.get(), buffer, sizeof buffer);
    if (got < 0) {
      if (errno == EINTR) continue;
      return last_host_error();
    }
    if (got == 0) break;
    out.append(buffer, static_cast<std::size_t>(got));
  }
  return out;
}

core::Result<void> write_host_file(const std::string& path, std::string_view bytes, Durability durability) {
  Descriptor fd(::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644));
  if (fd.get() < 0) return last_host_error();
  if (auto written = write_all(fd.get(), bytes); !written) return written;
  if (durability == Durability::disk && ::fsync(fd.get()) != 0) return last_host_error();
  return core::ok();
}

core::Result<void> write_host_file_atomic(const std::string& path, const std::string& twin, std::string_view bytes,
                                          Durability durability) {
  if (auto written = write_host_file(twin, bytes, durability); !written) {
    ::unlink(twin.c_str());
    return written;
  }
  if (::rename(twin.c_str(), path.c_str()) != 0) {
    const auto error = last_host_error();
    ::unlink(twin.c_str());
    return error;
  }
  if (durability == Durability::disk) flush_host_folder(folder_of(path));
  return core::ok();
}

void flush_host_folder(const std::string& folder) {
  Descriptor fd(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (fd.get() >= 0) ::fsync(fd.get());
}

}  // namespace orivane::platform::sim
