#include "platform/win32/console_text.hpp"

#include <mutex>
#include <string>

#include "core/text.hpp"
#include "platform/win32/wide.hpp"

namespace orivane::platform::win32 {
namespace {

class ConsoleTextBuffer final : public std::streambuf {
 public:
  explicit ConsoleTextBuffer(HANDLE console) : m_console(console) {}

 protected:
  int_type overflow(int_type c) override {
    if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
    const char byte = traits_type::to_char_type(c);
    xsputn(&byte, 1);
    return c;
  }

  // Several threads may write a line at once, as to standard error they may.
  std::streamsize xsputn(const char* bytes, std::streamsize count) override {
    std::lock_guard lock(m_mutex);
    m_pending.append(bytes, static_cast<std::size_t>(count));
    const std::size_t whole = m_pending.size() - core::unfinished_utf8_tail(m_pending);
    std::wstring text = wide(std::string_view(m_pending).substr(0, whole));
    m_pending.erase(0, whole);
    for (std::size_t written_so_far = 0; written_so_far < text.size();) {
      DWORD written = 0;
      const auto left = static_cast<DWORD>(text.size() - written_so_far);
      if (!::WriteConsoleW(m_console, text.data() + written_so_far, left, &written, nullptr) || written == 0) break;
      written_so_far += written;
    }
    return count;
  }

 private:
  HANDLE m_console;
  std::mutex m_mutex;
  std::string m_pending;  // the start of a character whose rest has not come yet
};

}  // namespace

std::unique_ptr<std::streambuf> console_text_buffer(HANDLE handle) {
  DWORD mode = 0;
  if (handle == nullptr || handle == INVALID_HANDLE_VALUE || !::GetConsoleMode(handle, &mode)) return nullptr;
  return std::make_unique<ConsoleTextBuffer>(handle);
}

bool reopen_on_console(std::FILE* file) { return std::freopen("CONOUT$", "r+", file) != nullptr; }

}  // namespace orivane::platform::win32
