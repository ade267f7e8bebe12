#pragma once
// The single-instance guard: the first start of the desktop application holds a per-user lock and
// listens on a local socket beside it; a later start finds the lock taken, hands its working directory
// to the first through the socket and ends. The lock (not the socket file) decides who is first, so two
// starts at the same moment cannot both win, and a socket file left by a crash is simply replaced.
// On Linux through Boost.Interprocess's file lock and Asio's local sockets; on Windows through the platform's session
// mutex and named pipe (single_instance_windows.cpp).

#include <boost/asio/io_context.hpp>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "core/result.hpp"

namespace orivane::webshell {

struct SecondStart {
  std::string working_directory;
};

enum class InstanceRole { first, handed_over };

class SingleInstanceGuard {
 public:
  using Callback = std::function<void(const SecondStart&)>;

  // `folder` holds the lock and the socket; the callback runs on the main loop.
  SingleInstanceGuard(boost::asio::io_context& main_loop, std::filesystem::path folder, Callback on_second_start);
  // The guard closes its listening socket when it ends, so exactly one guard may own it: a copy's end would
  // close the socket the other still listens on, and later starts would find nobody answering.
  SingleInstanceGuard(SingleInstanceGuard&&) noexcept = default;
  SingleInstanceGuard(const SingleInstanceGuard&) = delete;
  SingleInstanceGuard& operator=(const SingleInstanceGuard&) = delete;
  SingleInstanceGuard& operator=(SingleInstanceGuard&&) = delete;
  ~SingleInstanceGuard();

  core::Result<InstanceRole> acquire(const SecondStart& this_start);

 private:
  struct State;
  std::shared_ptr<State> m_state;
};

}  // namespace orivane::webshell
