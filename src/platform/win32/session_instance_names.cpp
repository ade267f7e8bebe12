#include "platform/win32/session_instance_names.hpp"

#include <windows.h>

#include <cstdint>
#include <cstdio>
#include <iterator>

#include "platform/win32/user_identity.hpp"
#include "platform/win32/wide.hpp"

namespace orivane::platform::win32 {
namespace {

// Names may hold only a few characters; the caller's name (a folder path) is folded into a hash.
std::string name_key(std::string_view name) {
  std::uint64_t hash = 14695981039346656037ull;  // FNV-1a: stable across builds, unlike std::hash
  for (const char c : name) hash = (hash ^ static_cast<unsigned char>(c)) * 1099511628211ull;
  char text[17];
  std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(hash));
  return text;
}

// What names this user's instance: the SID, else (a token that cannot be read) the user's name.
std::string user_key() {
  if (auto sid = own_user_sid()) return *sid;
  wchar_t user[257] = {};
  DWORD length = std::size(user);
  return ::GetUserNameW(user, &length) ? name_key(narrow(user)) : std::string("unknown");
}

}  // namespace

std::string instance_mutex_name(std::string_view name) {
  return "Local\\orivane-instance-" + user_key() + "-" + name_key(name);
}

std::wstring instance_pipe_name(std::string_view name) {
  DWORD session = 0;
  (void)::ProcessIdToSessionId(::GetCurrentProcessId(), &session);
  return wide("\\\\.\\pipe\\orivane-instance-" + user_key() + "-" + std::to_string(session) + "-" + name_key(name));
}

}  // namespace orivane::platform::win32
