// clang-format off
#include <windows.h>
// clang-format on

#include <objbase.h>

#include <cwchar>
#include <optional>

#include "platform/win32/webview2_objects.hpp"

namespace orivane::platform::win32 {
namespace {

constexpr wv::HResult out_of_memory = static_cast<wv::HResult>(0x8007000E);  // E_OUTOFMEMORY

// The runtime frees what a getter returns with CoTaskMemFree. A text never set is answered as null, as the runtime's
// own options do: an empty text would be a value (an empty language, an empty target version, which it refuses).
wv::HResult copy_out(const std::optional<std::wstring>& text, wchar_t** value) {
  *value = nullptr;
  if (!text) return 0;
  const std::size_t bytes = (text->size() + 1) * sizeof(wchar_t);
  *value = static_cast<wchar_t*>(::CoTaskMemAlloc(bytes));
  if (*value == nullptr) return out_of_memory;
  std::wmemcpy(*value, text->c_str(), text->size() + 1);
  return 0;
}

std::optional<std::wstring> copy_in(const wchar_t* value) {
  if (value == nullptr) return std::nullopt;
  return std::wstring(value);
}

struct Options : OwnObject<wv::EnvironmentOptionsVtbl> {
  std::optional<std::wstring> browser_arguments;
  std::optional<std::wstring> language;
  std::optional<std::wstring> target_version;
  wv::Bool single_sign_on = 0;

  static Options& of(void* self) { return *static_cast<Options*>(self); }
  static std::uint32_t release(void* self) {
    const std::uint32_t left = of(self).references.fetch_sub(1) - 1;
    if (left == 0) delete &of(self);
    return left;
  }
  static constexpr wv::EnvironmentOptionsVtbl table{
      {&query_interface, &add_ref, &release},
      [](void* self, wchar_t** value) { return copy_out(of(self).browser_arguments, value); },
      [](void* self, const wchar_t* value) -> wv::HResult {
        of(self).browser_arguments = copy_in(value);
        return 0;
      },
      [](void* self, wchar_t** value) { return copy_out(of(self).language, value); },
      [](void* self, const wchar_t* value) -> wv::HResult {
        of(self).language = copy_in(value);
        return 0;
      },
      [](void* self, wchar_t** value) { return copy_out(of(self).target_version, value); },
      [](void* self, const wchar_t* value) -> wv::HResult {
        of(self).target_version = copy_in(value);
        return 0;
      },
      [](void* self, wv::Bool* value) -> wv::HResult {
        *value = of(self).single_sign_on;
        return 0;
      },
      [](void* self, wv::Bool value) -> wv::HResult {
        of(self).single_sign_on = value;
        return 0;
      },
  };
};

}  // namespace

WvRef<wv::EnvironmentOptionsVtbl> make_environment_options(const std::wstring& browser_arguments,
                                                           const std::wstring& target_version) {
  auto* made = new Options;
  made->vtbl = &Options::table;
  made->iid = &wv::iid_environment_options;
  made->browser_arguments = browser_arguments;
  made->target_version = target_version;
  return WvRef<wv::EnvironmentOptionsVtbl>(made);
}

}  // namespace orivane::platform::win32
