#include "platform/win32/user_identity.hpp"

// <windows.h> comes first: the other system headers build on it.
// clang-format off
#include <windows.h>
#include <sddl.h>
// clang-format on

#include <vector>

#include "platform/win32/handle.hpp"
#include "platform/win32/wide.hpp"

namespace orivane::platform::win32 {
namespace {

// The TOKEN_USER block of the process's token; empty when it cannot be read.
std::vector<std::uint8_t> token_user(HANDLE process) {
  HANDLE opened = nullptr;
  if (!::OpenProcessToken(process, TOKEN_QUERY, &opened)) return {};
  const Handle token(opened);
  DWORD size = 0;
  ::GetTokenInformation(token.get(), TokenUser, nullptr, 0, &size);
  std::vector<std::uint8_t> block(size);
  if (size == 0 || !::GetTokenInformation(token.get(), TokenUser, block.data(), size, &size)) return {};
  return block;
}

PSID sid_of(std::vector<std::uint8_t>& block) { return reinterpret_cast<TOKEN_USER*>(block.data())->User.Sid; }

}  // namespace

std::optional<std::string> own_user_sid() {
  auto block = token_user(::GetCurrentProcess());
  if (block.empty()) return std::nullopt;
  wchar_t* text = nullptr;
  if (!::ConvertSidToStringSidW(sid_of(block), &text)) return std::nullopt;
  std::string out = narrow(text);
  ::LocalFree(text);
  return out;
}

void LocalMemory::operator()(void* memory) const { ::LocalFree(memory); }

SecurityDescriptor own_user_only_security() {
  const auto sid = own_user_sid();
  if (!sid) return nullptr;
  // Protected (no inherited entries), one entry: every right for this user. The label of medium integrity keeps the
  // user's programs of a lower level (a sandboxed browser's) from reading or writing it, as they could otherwise
  // hold the pipe; an elevated program lowers it to medium, which it may.
  const std::wstring text = L"D:P(A;;GA;;;" + wide(*sid) + L")S:(ML;;NWNR;;;ME)";
  PSECURITY_DESCRIPTOR descriptor = nullptr;
  if (!::ConvertStringSecurityDescriptorToSecurityDescriptorW(text.c_str(), SDDL_REVISION_1, &descriptor, nullptr)) {
    return nullptr;
  }
  return SecurityDescriptor(descriptor);
}

bool runs_as_own_user(std::uint32_t process_id) {
  const Handle process(::OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, process_id));
  if (!process) return false;
  auto theirs = token_user(process.get());
  auto ours = token_user(::GetCurrentProcess());
  return !theirs.empty() && !ours.empty() && ::EqualSid(sid_of(theirs), sid_of(ours)) != FALSE;
}

}  // namespace orivane::platform::win32
