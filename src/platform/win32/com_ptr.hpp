#pragma once
// Holding COM interfaces: one reference, released once, and a failed call's result as the seam's error value.
// Include after <windows.h>.

#include <string>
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

// The system's words for a failed COM call: the description of the error object the call left on this thread,
// else the message table's text for the result (a Win32 error inside an HRESULT by its own number).
std::string hresult_message(HRESULT result);

// The seam's code for a failed COM call: the Win32 error inside it, else the HRESULT itself.
int hresult_code(HRESULT result);

inline core::Error com_error(HRESULT result, std::string_view context) {
  return core::Error{hresult_code(result), std::string(context) + ": " + hresult_message(result)};
}

}  // namespace orivane::platform::win32
