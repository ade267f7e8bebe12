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

// The system's words for a failed COM call: the message table's text for the result (a Win32 error inside an
// HRESULT by its own number). The thread's error object is not read: a call that does not set it may have left
// an earlier call's there.
std::string hresult_message(HRESULT result);
// The same for a failed method of `object` through `interface`: the description the object left in the thread's
// error object when it says that interface sets one (ISupportErrorInfo), else the message table's text.
std::string hresult_message(HRESULT result, IUnknown* object, REFIID interface_id);

// The seam's code for a failed COM call: the Win32 error inside it, else the HRESULT itself.
int hresult_code(HRESULT result);

// A COM result's number as messages and log lines carry it, after the system's text: " (0x80070005)".
std::string hresult_number(HRESULT result);

// The error value for a failed COM call: "<context>: <the system's words> (0x80070005)".
core::Error com_error(HRESULT result, std::string_view context);
core::Error com_error(HRESULT result, std::string_view context, IUnknown* object, REFIID interface_id);

}  // namespace orivane::platform::win32
