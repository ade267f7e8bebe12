#include "platform/win32/dynamic_library.hpp"

#include <utility>

#include "platform/win32/wide.hpp"

namespace orivane::platform::win32 {

DynamicLibrary::DynamicLibrary(DynamicLibrary&& other) noexcept : m_module(std::exchange(other.m_module, nullptr)) {}

DynamicLibrary& DynamicLibrary::operator=(DynamicLibrary&& other) noexcept {
  if (this != &other) {
    if (m_module != nullptr) ::FreeLibrary(m_module);
    m_module = std::exchange(other.m_module, nullptr);
  }
  return *this;
}

DynamicLibrary::~DynamicLibrary() {
  if (m_module != nullptr) ::FreeLibrary(m_module);
}

core::Result<DynamicLibrary> load_dynamic_library(std::string_view name, LibrarySearch search) {
  const DWORD flags = search == LibrarySearch::system_folder
                          ? LOAD_LIBRARY_SEARCH_SYSTEM32
                          : LOAD_LIBRARY_SEARCH_DLL_LOAD_DIR | LOAD_LIBRARY_SEARCH_SYSTEM32;
  DWORD earlier = 0;
  const bool mode_set = ::SetThreadErrorMode(SEM_FAILCRITICALERRORS, &earlier) != 0;
  HMODULE module = ::LoadLibraryExW(wide_path(name).c_str(), nullptr, flags);
  const DWORD error = module == nullptr ? ::GetLastError() : 0;
  if (mode_set) ::SetThreadErrorMode(earlier, nullptr);
  if (module == nullptr) return error_from(error, "cannot load " + std::string(name));
  return DynamicLibrary(module);
}

core::Result<LibrarySymbol> get_library_symbol(const DynamicLibrary& library, const char* symbol) {
  FARPROC entry = ::GetProcAddress(library.get(), symbol);
  if (entry == nullptr) return last_error(std::string("no entry point ") + symbol);
  return LibrarySymbol{entry};
}

}  // namespace orivane::platform::win32
