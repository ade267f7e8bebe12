#pragma once
// A COM object made on a thread that may have no apartment (a worker, a pool thread) needs one for the call: the
// thread joins a single-threaded apartment for the guard's life when it had none. Include after <objbase.h>.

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
