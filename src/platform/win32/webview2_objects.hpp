#pragma once
// The COM objects the program hands to the WebView2 runtime: completion and event handlers that call a function,
// the environment options that carry the browser arguments, and a reference that releases what it holds.
// Include after <windows.h>.

#include <atomic>
#include <functional>
#include <string>
#include <utility>

#include "platform/win32/webview2_abi.hpp"

namespace orivane::platform::win32 {

namespace wv = webview2;

inline constexpr wv::HResult no_interface = static_cast<wv::HResult>(0x80004002);  // E_NOINTERFACE

// One reference to a runtime object, released once.
template <typename Vtbl>
class WvRef {
 public:
  WvRef() = default;
  explicit WvRef(void* adopted) : m_object(static_cast<wv::Interface<Vtbl>*>(adopted)) {}
  WvRef(WvRef&& other) noexcept : m_object(std::exchange(other.m_object, nullptr)) {}
  WvRef& operator=(WvRef&& other) noexcept {
    if (this != &other) {
      reset();
      m_object = std::exchange(other.m_object, nullptr);
    }
    return *this;
  }
  ~WvRef() { reset(); }
  // Takes a new reference to an object the caller does not own.
  static WvRef share(void* object) {
    if (object != nullptr) static_cast<wv::Interface<wv::UnknownVtbl>*>(object)->vtbl->AddRef(object);
    return WvRef(object);
  }
  // The object's interface `iid`, or none (a runtime older than the interface).
  template <typename Other>
  WvRef<Other> query(const wv::Guid& iid) const {
    void* found = nullptr;
    if (m_object == nullptr || unknown().QueryInterface(m_object, &iid, &found) < 0) return {};
    return WvRef<Other>(found);
  }
  const Vtbl& operator*() const { return *m_object->vtbl; }
  const Vtbl* operator->() const { return m_object->vtbl; }
  void* get() const { return m_object; }
  explicit operator bool() const { return m_object != nullptr; }
  void reset() {
    if (m_object != nullptr) unknown().Release(m_object);
    m_object = nullptr;
  }

 private:
  const wv::UnknownVtbl& unknown() const { return *reinterpret_cast<const wv::UnknownVtbl*>(m_object->vtbl); }
  wv::Interface<Vtbl>* m_object = nullptr;
};

// An object of ours: its table first, then its count. Freed by its last Release.
template <typename Vtbl>
struct OwnObject {
  const Vtbl* vtbl;
  std::atomic<std::uint32_t> references{1};
  const wv::Guid* iid;

  static wv::HResult query_interface(void* self, const wv::Guid* asked, void** object) {
    auto* me = static_cast<OwnObject*>(self);
    if (wv::same_guid(*asked, wv::iid_unknown) || wv::same_guid(*asked, *me->iid)) {
      me->references.fetch_add(1);
      *object = self;
      return 0;
    }
    *object = nullptr;
    return no_interface;
  }
  static std::uint32_t add_ref(void* self) { return static_cast<OwnObject*>(self)->references.fetch_add(1) + 1; }
};

// A handler whose Invoke calls `function`; made with one reference, which the maker hands over or releases.
template <typename Vtbl, typename... Args>
struct Handler : OwnObject<Vtbl> {
  std::function<wv::HResult(Args...)> function;

  static wv::HResult invoke(void* self, Args... args) { return static_cast<Handler*>(self)->function(args...); }
  static std::uint32_t release(void* self) {
    auto* me = static_cast<Handler*>(self);
    const std::uint32_t left = me->references.fetch_sub(1) - 1;
    if (left == 0) delete me;
    return left;
  }
  static constexpr Vtbl table{{&OwnObject<Vtbl>::query_interface, &OwnObject<Vtbl>::add_ref, &release}, &invoke};

  static WvRef<Vtbl> make(const wv::Guid& iid, std::function<wv::HResult(Args...)> call) {
    auto* made = new Handler;
    made->vtbl = &table;
    made->iid = &iid;
    made->function = std::move(call);
    return WvRef<Vtbl>(made);
  }
};

using EnvironmentCompleted = Handler<wv::EnvironmentCompletedHandlerVtbl, wv::HResult, void*>;
using ControllerCompleted = Handler<wv::ControllerCompletedHandlerVtbl, wv::HResult, void*>;
using TrySuspendCompleted = Handler<wv::TrySuspendCompletedHandlerVtbl, wv::HResult, wv::Bool>;
using ProcessFailed = Handler<wv::ProcessFailedHandlerVtbl, void*, void*>;

// The environment's options: the browser arguments and the oldest runtime version whose interfaces the program
// calls (the runtime refuses an environment without a target version); the rest keep the runtime's defaults.
WvRef<wv::EnvironmentOptionsVtbl> make_environment_options(const std::wstring& browser_arguments,
                                                           const std::wstring& target_version);

}  // namespace orivane::platform::win32
