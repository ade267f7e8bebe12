#include "platform/sim/world.hpp"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <string>
#include <system_error>

#include "core/log.hpp"
#include "platform/sim/default_world.hpp"
#include "platform/sim/host_error.hpp"
#include "platform/sim/host_io.hpp"
#include "platform/types.hpp"

namespace orivane::platform::sim {
namespace {

namespace json = boost::json;

constexpr const char* lock_name = "world.lock";
constexpr const char* temp_name = "world.json.tmp";

// Holds the world's lock file locked for the scope.
class WorldLock {
 public:
  explicit WorldLock(const std::filesystem::path& root) {
    m_fd = ::open((root / lock_name).c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (m_fd < 0) return;
    while (::flock(m_fd, LOCK_EX) != 0 && errno == EINTR) {
    }
  }
  ~WorldLock() {
    if (m_fd >= 0) ::close(m_fd);
  }
  WorldLock(const WorldLock&) = delete;
  WorldLock& operator=(const WorldLock&) = delete;
  bool held() const { return m_fd >= 0; }

 private:
  int m_fd = -1;
};

core::Result<json::object> parse_state_object(std::string_view text) {
  std::error_code ec;
  json::value value = json::parse(text, ec);
  if (ec || !value.is_object()) return make_error(error_code::invalid_data, "world.json is not a JSON object");
  return std::move(value.as_object());
}

core::Result<json::object> read_state_object(const std::filesystem::path& path) {
  auto text = read_host_file(path.string());
  if (!text) return text.error();
  return parse_state_object(*text);
}

// Gives every integer the kind parsing its text would give (a signed one wherever it fits), so that a state kept
// after a write reads exactly as the file does when read back.
void as_parsed(json::value& value) {
  if (value.is_uint64() && value.as_uint64() <= static_cast<std::uint64_t>(INT64_MAX)) {
    value = static_cast<std::int64_t>(value.as_uint64());
  } else if (auto* object = value.if_object()) {
    for (auto& member : *object) as_parsed(member.value());
  } else if (auto* array = value.if_array()) {
    for (auto& element : *array) as_parsed(element);
  }
}

// The world stands for the state Windows keeps in memory (registry, windows, shell): a reader must never see
// it torn and every process's end must leave it whole, which the rename gives without a flush to disk.
core::Result<void> write_state_file(const std::filesystem::path& root, std::string_view text) {
  return write_host_file_atomic((root / World::state_file_name).string(), (root / temp_name).string(), text,
                                Durability::process);
}

// The state this thread holds (World::hold_state), and the world it is of.
struct HeldState {
  const World* world = nullptr;
  std::shared_ptr<const World::Snapshot> snapshot;
  std::size_t holds = 0;
};
thread_local HeldState t_held;

// The changes this thread gathers (World::batch_changes): the lock held meanwhile, the file's text when the batch
// began, and the state with the changes made so far.
struct BatchedChanges {
  World* world = nullptr;
  std::shared_ptr<WorldLock> lock;
  std::string before;
  std::shared_ptr<const World::Snapshot> snapshot;
  std::size_t depth = 0;
};
thread_local BatchedChanges t_batch;

}  // namespace

core::Result<std::shared_ptr<World>> World::open(const std::filesystem::path& root) {
  std::error_code ec;
  std::filesystem::create_directories(root, ec);
  if (ec) return host_error(ec.value());
  std::shared_ptr<World> world(new World(std::filesystem::absolute(root)));
  if (auto prepared = world->prepare(); !prepared) return prepared.error();
  return world;
}

core::Result<void> World::prepare() {
  WorldLock lock(m_root);
  if (!lock.held()) return last_host_error();
  const auto path = m_root / World::state_file_name;
  const bool fresh = !std::filesystem::exists(path);
  json::object state;
  if (!fresh) {
    auto read = read_state_object(path);
    if (!read) return read.error();
    state = std::move(*read);
  }
  bool changed = fresh;
  for (auto& [key, value] : default_world_state()) {
    if (!state.contains(key)) {
      state[key] = value;
      changed = true;
    }
  }
  const auto entries = read_world_entries(state);
  if (!entries) return entries.error();
  if (changed) {
    if (auto written = write_state_file(m_root, json::serialize(state)); !written) return written;
  }
  // Every drive folder exists, whoever wrote the state.
  std::error_code ec;
  for (const auto& drive : entries->drives) {
    const std::filesystem::path folder = drive.folder;
    if (!folder.empty() && folder.is_relative()) std::filesystem::create_directories(m_root / folder, ec);
  }
  if (fresh) {
    for (const auto& folder : default_world_folders()) {
      // Default folders all lie on drive C:, the first drive of a new world.
      std::string relative = folder.substr(3);
      std::replace(relative.begin(), relative.end(), '\\', '/');
      std::filesystem::create_directories(m_root / "drives/c" / relative, ec);
    }
  }
  return core::ok();
}

World::World(std::filesystem::path root)
    : m_root(std::move(root)),
      m_state_path((m_root / World::state_file_name).string()),
      m_root_handle(::open(m_root.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC)) {}

World::~World() {
  if (m_root_handle >= 0) ::close(m_root_handle);
}

std::shared_ptr<const json::object> World::state() {
  auto current = snapshot();
  return {current, &current->state};
}

std::shared_ptr<const WorldEntries> World::entries() {
  auto current = snapshot();
  return {current, &current->entries};
}

std::optional<World::Stamp> World::stamp_now() const {
  struct stat info {};
  const std::string name(World::state_file_name);
  if ((m_root_handle < 0 || ::fstatat(m_root_handle, name.c_str(), &info, 0) != 0) &&
      ::stat(m_state_path.c_str(), &info) != 0) {
    return std::nullopt;
  }
  return Stamp{static_cast<std::uint64_t>(info.st_ino),
               static_cast<std::uint64_t>(info.st_mtim.tv_sec) * 1000000000ull +
                   static_cast<std::uint64_t>(info.st_mtim.tv_nsec),
               static_cast<std::uint64_t>(info.st_size)};
}

std::shared_ptr<const void> World::hold_state() {
  if (t_held.world != nullptr && t_held.world != this) return nullptr;
  if (t_held.holds++ == 0) {
    t_held.snapshot = checked_snapshot();
    t_held.world = this;
  }
  return std::shared_ptr<const void>(this, [](const void*) {
    if (--t_held.holds == 0) t_held = {};
  });
}

std::shared_ptr<const World::Snapshot> World::snapshot() {
  if (t_batch.world == this) return t_batch.snapshot;
  if (t_held.world == this) return t_held.snapshot;
  return checked_snapshot();
}

std::shared_ptr<const World::Snapshot> World::checked_snapshot() {
  std::lock_guard guard(m_cache_lock);
  if (const auto stamp = stamp_now()) {
    if (m_cached && *stamp == m_cached_stamp) return m_cached;
    if (const auto text = read_host_file(m_state_path)) {
      if (auto read = read_snapshot(*text)) {
        m_cached = std::move(*read);
        m_cached_stamp = *stamp;
        return m_cached;
      }
    }
  }
  if (!m_cached) {
    json::object fallback = default_world_state();
    auto entries = read_world_entries(fallback);
    m_cached = std::make_shared<const Snapshot>(Snapshot{std::move(fallback), std::move(*entries), {}});
  }
  return m_cached;
}

core::Result<std::shared_ptr<const World::Snapshot>> World::read_snapshot(const std::string& text) {
  auto state = parse_state_object(text);
  if (!state) return state.error();
  // Most changes touch one or two entries: the others are taken from the state read last.
  auto entries =
      m_cached ? reread_world_entries(m_cached->entries, m_cached->state, *state) : read_world_entries(*state);
  if (!entries) return entries.error();
  return std::make_shared<const Snapshot>(Snapshot{std::move(*state), std::move(*entries), text});
}

core::Result<World::LockedState> World::locked_state() {
  std::lock_guard guard(m_cache_lock);
  const auto stamp = stamp_now();
  // The file is the one last read or written here: no other writer came between, as the lock keeps them out now.
  if (stamp && m_cached && *stamp == m_cached_stamp) return LockedState{m_cached, true};
  auto text = read_host_file(m_state_path);
  if (!text) return text.error();
  if (auto read = read_snapshot(*text)) {
    if (stamp) {
      m_cached = *read;
      m_cached_stamp = *stamp;
    }
    return LockedState{std::move(*read), true};
  }
  // Entries that do not read may still be mended by the change: it is checked whole once made.
  auto state = parse_state_object(*text);
  if (!state) return state.error();
  return LockedState{std::make_shared<const Snapshot>(Snapshot{std::move(*state), {}, std::move(*text)}), false};
}

core::Result<WorldEntries> World::changed_entries(const LockedState& base, const json::object& after) {
  if (!base.entries_read) return read_world_entries(after);
  return reread_world_entries(base.snapshot->entries, base.snapshot->state, after);
}

core::Result<void> World::update(const Change& change) {
  if (t_batch.world == this) return update_batch(change);
  WorldLock lock(m_root);
  if (!lock.held()) return last_host_error();
  const auto base = locked_state();
  if (!base) return base.error();
  json::object state = base->snapshot->state;
  if (auto changed = change(state); !changed) return changed;
  // The entries are checked on the changed state: what the change leaves is what must read.
  auto entries = changed_entries(*base, state);
  if (!entries) return entries.error();
  return write_checked(base->snapshot->text, std::move(state), std::move(*entries));
}

core::Result<void> World::write_checked(const std::string& before, json::object state, WorldEntries entries) {
  // A change that leaves the file's bytes as they were is not written: every reader and waiter of the world
  // would only read the same state again.
  if (const std::string after = json::serialize(state); after != before) {
    if (auto written = write_state_file(m_root, after); !written) return written;
    // The checked state is what the next reader would read back from the file: it is kept under the file's new
    // stamp, taken while the lock still keeps every other writer out, so a later write by anyone is still seen.
    if (const auto stamp = stamp_now()) {
      for (auto& member : state) as_parsed(member.value());
      auto kept = std::make_shared<const Snapshot>(Snapshot{std::move(state), std::move(entries), after});
      std::lock_guard guard(m_cache_lock);
      m_cached = std::move(kept);
      m_cached_stamp = *stamp;
    }
  }
  // This thread sees its own change, as it would without a hold.
  if (t_held.world == this) t_held.snapshot = checked_snapshot();
  return core::ok();
}

std::shared_ptr<const void> World::batch_changes() {
  if (t_batch.world != nullptr && t_batch.world != this) return nullptr;
  if (t_batch.depth == 0) {
    auto lock = std::make_shared<WorldLock>(m_root);
    if (!lock->held()) return nullptr;
    auto base = locked_state();
    if (!base || !base->entries_read) return nullptr;
    t_batch = {this, std::move(lock), base->snapshot->text, std::move(base->snapshot), 0};
  }
  ++t_batch.depth;
  return std::shared_ptr<const void>(this, [](const void*) {
    if (--t_batch.depth != 0) return;
    auto ended = std::exchange(t_batch, {});
    auto snapshot = std::move(ended.snapshot);
    if (auto written = ended.world->write_checked(ended.before, snapshot->state, snapshot->entries); !written) {
      core::write_log("world: the batched changes were not written: " + written.error().message);
    }
  });
}

core::Result<void> World::update_batch(const Change& change) {
  json::object state = t_batch.snapshot->state;
  if (auto changed = change(state); !changed) return changed;
  for (auto& member : state) as_parsed(member.value());
  auto entries = reread_world_entries(t_batch.snapshot->entries, t_batch.snapshot->state, state);
  if (!entries) return entries.error();
  t_batch.snapshot = std::make_shared<const Snapshot>(Snapshot{std::move(state), std::move(*entries), {}});
  return core::ok();
}

std::optional<core::Error> World::injected_failure(std::string_view operation) {
  const auto current = entries();
  const FailureEntry* failure = current->failure(operation);
  if (failure == nullptr) return std::nullopt;
  if (failure->hang) {
    (void)update([](json::object& state) -> core::Result<void> { return count_in_world(state, "hung_calls"); });
    for (;;) ::pause();
  }
  return failure->error();
}

std::string json_text(const json::object& object, std::string_view key) {
  const auto* value = object.if_contains(key);
  return value != nullptr && value->is_string() ? std::string(value->as_string()) : std::string();
}

std::int64_t json_int(const json::object& object, std::string_view key, std::int64_t fallback) {
  const auto* value = object.if_contains(key);
  if (value == nullptr) return fallback;
  if (value->is_int64()) return value->as_int64();
  if (value->is_uint64()) return static_cast<std::int64_t>(value->as_uint64());
  return fallback;
}

bool json_bool(const json::object& object, std::string_view key) {
  const auto* value = object.if_contains(key);
  return value != nullptr && value->is_bool() && value->as_bool();
}

const json::object* json_object(const json::object& object, std::string_view key) {
  const auto* value = object.if_contains(key);
  return value != nullptr ? value->if_object() : nullptr;
}

const json::array* json_array(const json::object& object, std::string_view key) {
  const auto* value = object.if_contains(key);
  return value != nullptr ? value->if_array() : nullptr;
}

json::array& json_array_slot(json::object& object, std::string_view key) {
  auto& value = object[key];
  if (!value.is_array()) value = json::array{};
  return value.as_array();
}

json::object& json_object_slot(json::object& object, std::string_view key) {
  auto& value = object[key];
  if (!value.is_object()) value = json::object{};
  return value.as_object();
}

}  // namespace orivane::platform::sim
