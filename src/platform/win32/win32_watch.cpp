// Directory watching on Windows: ReadDirectoryChangesW with overlapped I/O, every watched folder of a watcher
// served by the watcher's one thread. A watched file is a watch of its folder, filtered.
#include <windows.h>

#include <algorithm>
#include <mutex>
#include <thread>
#include <vector>

#include "core/thread.hpp"
#include "core/winpath.hpp"
#include "platform/types.hpp"
#include "platform/watch.hpp"
#include "platform/win32/handle.hpp"
#include "platform/win32/services.hpp"
#include "platform/win32/wide.hpp"
#include "platform/win32/win32_files.hpp"

namespace orivane::platform::win32 {
namespace {

constexpr DWORD watched_changes = FILE_NOTIFY_CHANGE_FILE_NAME | FILE_NOTIFY_CHANGE_DIR_NAME |
                                  FILE_NOTIFY_CHANGE_ATTRIBUTES | FILE_NOTIFY_CHANGE_SIZE |
                                  FILE_NOTIFY_CHANGE_LAST_WRITE | FILE_NOTIFY_CHANGE_CREATION;

WatchChange change_of(DWORD action) {
  switch (action) {
    case FILE_ACTION_ADDED:
      return WatchChange::created;
    case FILE_ACTION_REMOVED:
      return WatchChange::removed;
    case FILE_ACTION_RENAMED_OLD_NAME:
      return WatchChange::renamed_from;
    case FILE_ACTION_RENAMED_NEW_NAME:
      return WatchChange::renamed_to;
    default:
      return WatchChange::modified;
  }
}

struct WatchedFolder {
  std::string path;       // as the caller named it: the folder, or the single watched file
  std::string folder;     // the folder whose changes are read
  std::string only_name;  // for a watched file: its name; empty for a folder
  Handle directory;
  Handle done{::CreateEventW(nullptr, TRUE, FALSE, nullptr)};
  Handle armed{::CreateEventW(nullptr, TRUE, FALSE, nullptr)};  // set once the first read is outstanding
  OVERLAPPED overlapped{};
  std::vector<DWORD> buffer = std::vector<DWORD>(16 * 1024);  // DWORD-aligned, as the call requires
  bool pending = false;
  bool removed = false;
};

class Win32Watcher final : public DirectoryWatcher {
 public:
  explicit Win32Watcher(std::function<void(const WatchEvent&)> on_event) : m_on_event(std::move(on_event)) {
    m_thread = core::NamedThread("folder-watch", [this] { run(); });
  }
  ~Win32Watcher() override { stop(); }

  core::Result<void> watch(std::string_view path) override {
    auto wide_name = system_path(path);
    if (!wide_name) return wide_name.error();
    const DWORD attributes = ::GetFileAttributesW(wide_name->c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) return last_error("cannot watch " + std::string(path));
    auto watched = std::make_unique<WatchedFolder>();
    watched->path = core::winpath::trim_trailing_separators(path);
    watched->folder = watched->path;
    if ((attributes & FILE_ATTRIBUTE_DIRECTORY) == 0) {
      watched->folder = core::winpath::parent(watched->path);
      watched->only_name = core::winpath::file_name(watched->path);
    }
    auto folder = system_path(watched->folder);
    if (!folder) return folder.error();
    watched->directory.reset(::CreateFileW(folder->c_str(), FILE_LIST_DIRECTORY,
                                           FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                           OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OVERLAPPED, nullptr));
    if (!watched->directory) return last_error("cannot watch " + std::string(path));
    const HANDLE armed = watched->armed.get();
    {
      std::lock_guard guard(m_lock);
      m_folders.push_back(std::move(watched));
      ::SetEvent(m_changed.get());
    }
    // Changes are recorded only from the first read on: return once it is outstanding, so that no change made
    // after watch() returns is missed. The watcher's own thread (an event handler) cannot wait for itself.
    if (std::this_thread::get_id() != m_thread.get_id()) ::WaitForSingleObject(armed, 5000);
    return core::ok();
  }

  core::Result<void> unwatch(std::string_view path) override {
    std::lock_guard guard(m_lock);
    const std::string wanted = core::winpath::trim_trailing_separators(path);
    for (auto& folder : m_folders) {
      if (!folder->removed && core::winpath::equal(folder->path, wanted)) {
        folder->removed = true;
        ::SetEvent(m_changed.get());
        return core::ok();
      }
    }
    return core::Error{error_code::file_not_found, "the path is not watched: " + std::string(path)};
  }

  void stop() override {
    if (!m_thread.joinable()) return;
    ::SetEvent(m_stop.get());
    m_thread.join();
  }

 private:
  void run() {
    for (;;) {
      std::vector<HANDLE> waits{m_stop.get(), m_changed.get()};
      std::vector<WatchedFolder*> waiting;
      {
        std::lock_guard guard(m_lock);
        ::ResetEvent(m_changed.get());
        drop_removed();
        for (auto& folder : m_folders) {
          if (!folder->pending) issue(*folder);
          if (folder->pending && waits.size() < MAXIMUM_WAIT_OBJECTS) {
            waits.push_back(folder->done.get());
            waiting.push_back(folder.get());
          }
        }
      }
      const DWORD woke = ::WaitForMultipleObjects(static_cast<DWORD>(waits.size()), waits.data(), FALSE, INFINITE);
      if (woke == WAIT_OBJECT_0 || woke == WAIT_FAILED) break;
      if (woke < WAIT_OBJECT_0 + 2 || woke >= WAIT_OBJECT_0 + waits.size()) continue;
      deliver(*waiting[woke - WAIT_OBJECT_0 - 2]);
    }
    std::lock_guard guard(m_lock);
    for (auto& folder : m_folders) folder->removed = true;
    drop_removed();
  }

  void issue(WatchedFolder& folder) {
    ::ResetEvent(folder.done.get());
    folder.overlapped = OVERLAPPED{};
    folder.overlapped.hEvent = folder.done.get();
    folder.pending = ::ReadDirectoryChangesW(folder.directory.get(), folder.buffer.data(),
                                             static_cast<DWORD>(folder.buffer.size() * sizeof(DWORD)), FALSE,
                                             watched_changes, nullptr, &folder.overlapped, nullptr) != 0;
    ::SetEvent(folder.armed.get());
  }

  // Removed folders are cancelled and forgotten on this thread, which owns their outstanding reads.
  void drop_removed() {
    for (auto& folder : m_folders) {
      if (folder->removed && folder->pending) {
        DWORD ignored = 0;
        ::CancelIoEx(folder->directory.get(), &folder->overlapped);
        ::GetOverlappedResult(folder->directory.get(), &folder->overlapped, &ignored, TRUE);
        folder->pending = false;
      }
    }
    std::erase_if(m_folders, [](const auto& folder) { return folder->removed; });
  }

  void deliver(WatchedFolder& folder) {
    std::vector<WatchEvent> events;
    {
      std::lock_guard guard(m_lock);
      DWORD bytes = 0;
      const BOOL done = ::GetOverlappedResult(folder.directory.get(), &folder.overlapped, &bytes, FALSE);
      folder.pending = false;
      if (folder.removed) return;
      if (!done || bytes == 0) {
        // The system's buffer overflowed (or the read failed): the caller must rescan.
        events.push_back(WatchEvent{WatchChange::lost_events, folder.path});
      } else {
        collect(folder, events);
      }
    }
    for (const auto& event : events) m_on_event(event);
  }

  static void collect(const WatchedFolder& folder, std::vector<WatchEvent>& events) {
    const auto* at = reinterpret_cast<const unsigned char*>(folder.buffer.data());
    for (;;) {
      const auto* notice = reinterpret_cast<const FILE_NOTIFY_INFORMATION*>(at);
      const std::string name = narrow(std::wstring_view(notice->FileName, notice->FileNameLength / sizeof(wchar_t)));
      if (folder.only_name.empty()) {
        events.push_back(WatchEvent{change_of(notice->Action), core::winpath::join(folder.folder, name)});
      } else if (core::winpath::equal(name, folder.only_name)) {
        events.push_back(WatchEvent{change_of(notice->Action), folder.path});
      }
      if (notice->NextEntryOffset == 0) return;
      at += notice->NextEntryOffset;
    }
  }

  std::function<void(const WatchEvent&)> m_on_event;
  Handle m_stop{::CreateEventW(nullptr, TRUE, FALSE, nullptr)};
  Handle m_changed{::CreateEventW(nullptr, TRUE, FALSE, nullptr)};
  std::mutex m_lock;
  std::vector<std::unique_ptr<WatchedFolder>> m_folders;
  core::NamedThread m_thread;
};

class Win32Watch final : public Watch {
 public:
  core::Result<std::unique_ptr<DirectoryWatcher>> make_watcher(
      std::function<void(const WatchEvent&)> on_event) override {
    return std::unique_ptr<DirectoryWatcher>(std::make_unique<Win32Watcher>(std::move(on_event)));
  }
};

}  // namespace

std::unique_ptr<Watch> make_win32_watch() { return std::make_unique<Win32Watch>(); }

}  // namespace orivane::platform::win32
