#pragma once
// Holding COM interfaces: one reference, released once, and a failed call's result as the seam's error value.
// Include after <windows.h>.

#include <string_view>

#include "core/result.hpp"
#include "platform/win32/wide.hpp"

namespace orivane::platform::win32 {

template <typename Interface>
class ComPtr {
 public:
  ComPtr() = default;
  ComPtr(const ComPtr&) = delete;
  ComPtr& operator=(const ComPtr&) = delete;
  ~ComPtr() { reset(); }
  Interface** out() {
    reset();
    return &m_pointer;
  }
  Interface* get() const { return m_pointer; }
  Interface* operator->() const { return m_pointer; }
  explicit operator bool() const { return m_pointer != nullptr; }
  void reset() {
    if (m_pointer != nullptr) m_pointer->Release();
    m_pointer = nullptr;
  }

 private:
  Interface* m_pointer = nullptr;
};

inline core::Error com_error(HRESULT result, std::string_view context) {
  const DWORD code = HRESULT_FACILITY(result) == FACILITY_WIN32 ? HRESULT_CODE(result) : static_cast<DWORD>(result);
  return error_from(code, context);
}

}  // namespace orivane::platform::win32
