// The registry service on Windows.
#include <windows.h>

#include <cstring>

#include "platform/registry.hpp"
#include "platform/types.hpp"
#include "platform/win32/services.hpp"
#include "platform/win32/wide.hpp"

namespace orivane::platform::win32 {
namespace {

HKEY root_key(RegistryRoot root) { return root == RegistryRoot::current_user ? HKEY_CURRENT_USER : HKEY_LOCAL_MACHINE; }

std::string describe(std::string_view key, std::string_view name) {
  return std::string(key) + "\\" + std::string(name);
}

class OpenKey {
 public:
  OpenKey() = default;
  OpenKey(const OpenKey&) = delete;
  OpenKey& operator=(const OpenKey&) = delete;
  ~OpenKey() {
    if (m_key != nullptr) ::RegCloseKey(m_key);
  }
  HKEY* out() { return &m_key; }
  HKEY get() const { return m_key; }

 private:
  HKEY m_key = nullptr;
};

class Win32Registry final : public Registry {
 public:
  core::Result<RegistryValue> read(RegistryRoot root, std::string_view key, std::string_view name) override {
    const std::wstring wide_key = wide(key);
    const std::wstring wide_name = wide(name);
    const std::string context = "cannot read " + describe(key, name);
    constexpr DWORD accepted = RRF_RT_REG_SZ | RRF_RT_REG_EXPAND_SZ | RRF_RT_REG_DWORD | RRF_NOEXPAND;
    DWORD type = 0;
    DWORD size = 0;
    LSTATUS status =
        ::RegGetValueW(root_key(root), wide_key.c_str(), wide_name.c_str(), accepted, &type, nullptr, &size);
    if (status != ERROR_SUCCESS) return error_from(static_cast<DWORD>(status), context);
    std::wstring buffer(size / sizeof(wchar_t) + 1, L'\0');
    size = static_cast<DWORD>(buffer.size() * sizeof(wchar_t));
    status = ::RegGetValueW(root_key(root), wide_key.c_str(), wide_name.c_str(), accepted, &type, buffer.data(), &size);
    if (status != ERROR_SUCCESS) return error_from(static_cast<DWORD>(status), context);
    if (type == REG_DWORD) {
      DWORD number = 0;
      std::memcpy(&number, buffer.data(), sizeof number);
      return RegistryValue::dword(number);
    }
    buffer.resize(size / sizeof(wchar_t));
    while (!buffer.empty() && buffer.back() == L'\0') buffer.pop_back();
    RegistryValue value = RegistryValue::string(narrow(buffer));
    if (type == REG_EXPAND_SZ) value.type = RegistryType::expandable_string;
    return value;
  }

  core::Result<void> write(RegistryRoot root, std::string_view key, std::string_view name,
                           const RegistryValue& value) override {
    const std::string context = "cannot write " + describe(key, name);
    OpenKey opened;
    LSTATUS status = ::RegCreateKeyExW(root_key(root), wide(key).c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE,
                                       KEY_SET_VALUE, nullptr, opened.out(), nullptr);
    if (status != ERROR_SUCCESS) return error_from(static_cast<DWORD>(status), context);
    const std::wstring wide_name = wide(name);
    if (value.type == RegistryType::dword) {
      const DWORD number = value.number;
      status = ::RegSetValueExW(opened.get(), wide_name.c_str(), 0, REG_DWORD, reinterpret_cast<const BYTE*>(&number),
                                sizeof number);
    } else {
      const std::wstring text = wide(value.text);
      status = ::RegSetValueExW(
          opened.get(), wide_name.c_str(), 0, value.type == RegistryType::expandable_string ? REG_EXPAND_SZ : REG_SZ,
          reinterpret_cast<const BYTE*>(text.c_str()), static_cast<DWORD>((text.size() + 1) * sizeof(wchar_t)));
    }
    if (status != ERROR_SUCCESS) return error_from(static_cast<DWORD>(status), context);
    return core::ok();
  }

  core::Result<void> remove(RegistryRoot root, std::string_view key, std::string_view name) override {
    const std::string context = "cannot remove " + describe(key, name);
    OpenKey opened;
    LSTATUS status = ::RegOpenKeyExW(root_key(root), wide(key).c_str(), 0, KEY_SET_VALUE, opened.out());
    if (status == ERROR_SUCCESS) status = ::RegDeleteValueW(opened.get(), wide(name).c_str());
    if (status != ERROR_SUCCESS) return error_from(static_cast<DWORD>(status), context);
    return core::ok();
  }
};

}  // namespace

std::unique_ptr<Registry> make_win32_registry() { return std::make_unique<Win32Registry>(); }

}  // namespace orivane::platform::win32
