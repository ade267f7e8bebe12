#pragma once
// A DLL loaded by the program and freed when its owner drops it. Loading never shows the system's error box
// for a missing or broken file, and never looks in the current or the program's own folder, where a planted
// DLL could wait.

#include <windows.h>

#include <string>
#include <string_view>

#include "core/result.hpp"

namespace orivane::platform::win32 {

enum class LibrarySearch {
  system_folder,  // a bare file name, found in the system folder only
  full_path,      // an absolute path; its own dependencies from its folder and the system folder
};

class DynamicLibrary {
 public:
  DynamicLibrary() = default;
  DynamicLibrary(DynamicLibrary&& other) noexcept;
  DynamicLibrary& operator=(DynamicLibrary&& other) noexcept;
  DynamicLibrary(const DynamicLibrary&) = delete;
  DynamicLibrary& operator=(const DynamicLibrary&) = delete;
  ~DynamicLibrary();

  explicit operator bool() const { return m_module != nullptr; }
  HMODULE get() const { return m_module; }

 private:
  friend core::Result<DynamicLibrary> load_dynamic_library(std::string_view name, LibrarySearch search);
  explicit DynamicLibrary(HMODULE module) : m_module(module) {}
  HMODULE m_module = nullptr;
};

core::Result<DynamicLibrary> load_dynamic_library(std::string_view name, LibrarySearch search);

// An entry point of a loaded library (wrapped: a bare function pointer in a Result reads as a call).
struct LibrarySymbol {
  FARPROC entry = nullptr;
};
// The entry point named `symbol`, or the Windows error.
core::Result<LibrarySymbol> get_library_symbol(const DynamicLibrary& library, const char* symbol);

// The entry point cast to its function type; null when the library lacks it.
template <typename Function>
Function* library_function(const DynamicLibrary& library, const char* symbol) {
  const auto found = get_library_symbol(library, symbol);
  if (!found) return nullptr;
  return reinterpret_cast<Function*>(reinterpret_cast<void*>(found->entry));
}

}  // namespace orivane::platform::win32
