#pragma once
// For the length of a shell call, a thread that has no COM apartment joins one; a thread that has one keeps
// it. Include after <objbase.h>.

namespace orivane::platform::win32 {

class Apartment {
 public:
  Apartment() : m_joined(SUCCEEDED(::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE))) {}
  Apartment(const Apartment&) = delete;
  Apartment& operator=(const Apartment&) = delete;
  ~Apartment() {
    if (m_joined) ::CoUninitialize();
  }

 private:
  bool m_joined;
};

}  // namespace orivane::platform::win32
