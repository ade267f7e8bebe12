// COM on Windows: a single-threaded apartment per thread that asks for one.
// <windows.h> comes first: the other system headers build on it.
// clang-format off
#include <windows.h>
#include <objbase.h>
// clang-format on

#include "platform/com.hpp"
#include "platform/win32/services.hpp"

namespace orivane::platform::win32 {
namespace {

thread_local bool apartment_joined = false;

class Win32Com final : public Com {
 public:
  void init_single_threaded() override {
    if (apartment_joined) return;
    const HRESULT result = ::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE);
    // S_FALSE: this thread had joined one already; either way it stays joined for the thread's life.
    apartment_joined = SUCCEEDED(result);
  }
  bool initialised_on_this_thread() override { return apartment_joined; }
};

}  // namespace

std::unique_ptr<Com> make_win32_com() { return std::make_unique<Win32Com>(); }

}  // namespace orivane::platform::win32
