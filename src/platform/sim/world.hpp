#pragma once
// The simulated Windows world: one folder (ORIVANE_SIM_ROOT) shared by every process of a run, holding the drive
// folders, the recycle bin, the named-mutex lock files and the state file "world.json" (format in
// docs/architecture.md). Each change is made under the lock file "world.lock" and written through a temporary
// twin, so concurrent processes lose nothing; readers see the last whole state.

#include <array>
#include <boost/json.hpp>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

#include "core/result.hpp"
#include "platform/sim/entries/world_entries.hpp"

namespace orivane::platform::sim {

class World {
 public:
  // Opens the world in `root`, creating it with the default machine when it is absent, and adding the default of
  // every top-level key the state file lacks.
  static core::Result<std::shared_ptr<World>> open(const std::filesystem::path& root);
  ~World();
  World(const World&) = delete;
  World& operator=(const World&) = delete;

  // The state file's name in the world's folder.
  static constexpr std::string_view state_file_name = "world.json";

  const std::filesystem::path& root() const { return m_root; }

  // The state as last written by any process (re-read only when the file changed). A state file whose entries do
  // not read leaves the last state that did in place.
  std::shared_ptr<const boost::json::object> state();
  // The typed entries of that same state.
  std::shared_ptr<const WorldEntries> entries();
  // Both at once, for a reader that needs them to agree.
  struct Snapshot {
    boost::json::object state;
    WorldEntries entries;
    std::string text;  // the file's bytes this state was read from or written as
  };
  std::shared_ptr<const Snapshot> snapshot();

  // While the returned hold lives, this thread's reads are answered from the state as it is now without looking
  // at the file again (its own changes still show): one walk over many windows checks the file once. Release it
  // on the same thread. A thread can hold one world at a time; a second world's hold is empty and reads it live.
  std::shared_ptr<const void> hold_state();

  using Change = std::function<core::Result<void>(boost::json::object& state)>;
  // Applies the change to the newest state under the world lock and writes it; a failed change, or one that
  // leaves an entry that does not read, writes nothing.
  core::Result<void> update(const Change& change);

  // While the returned batch lives, this thread's changes are made one by one, each checked and answered at once
  // (its reads show them), and reach the file together in one write when the batch ends: every process waiting
  // for the world then wakes and reads once, not once per change. The batch holds the world lock, so no other
  // writer, in this process or another, comes between; nothing done inside it may wait for a thread that changes
  // the world. Release it on the same thread; one world per thread, as for a hold. Empty when the lock or the
  // file cannot be had: the changes are then written one by one.
  std::shared_ptr<const void> batch_changes();

  // A failure the world injects into an operation: "failures": {"<operation>": {"code": n, "message": "..."}}. One
  // with "hang" never returns: it counts itself in "hung_calls" and blocks its thread for good (never inside a
  // batch, which would hold every writer).
  std::optional<core::Error> injected_failure(std::string_view operation);

 private:
  explicit World(std::filesystem::path root);
  core::Result<void> prepare();

  std::filesystem::path m_root;
  std::string m_state_path;  // made once: state() is asked for on every listing of a walk
  // The world's folder, held open so that state() looks up one name rather than the whole path; -1 when it
  // could not be opened, and then the path serves.
  int m_root_handle = -1;
  // What tells one version of the state file from another: its inode (each write renames a new file in), its
  // change time and its size.
  using Stamp = std::array<std::uint64_t, 3>;
  std::optional<Stamp> stamp_now() const;
  // The state as the file holds it now, read again only when its stamp changed.
  std::shared_ptr<const Snapshot> checked_snapshot();
  // The same for a writer holding the world lock: the state it changes, with no fallback to a state that read
  // earlier. A file whose entries do not read gives its state with `entries_read` false.
  struct LockedState {
    std::shared_ptr<const Snapshot> snapshot;
    bool entries_read = true;
  };
  core::Result<LockedState> locked_state();
  // Reads the file and its entries, starting from the entries of the state last read, of which only the changed
  // top-level keys are read again.
  core::Result<std::shared_ptr<const Snapshot>> read_snapshot(const std::string& text);
  // Applies a change to the state this thread's batch has gathered.
  core::Result<void> update_batch(const Change& change);
  // Writes a checked state unless it is the text `before` already, and keeps it as the state last read.
  core::Result<void> write_checked(const std::string& before, boost::json::object state, WorldEntries entries);
  // The entries of `after`, a change of `base`: only its changed keys are read again.
  static core::Result<WorldEntries> changed_entries(const LockedState& base, const boost::json::object& after);

  std::mutex m_cache_lock;
  std::shared_ptr<const Snapshot> m_cached;
  Stamp m_cached_stamp{};
};

// Small readers of state values that tolerate a missing or mistyped key.
std::string json_text(const boost::json::object& object, std::string_view key);
std::int64_t json_int(const boost::json::object& object, std::string_view key, std::int64_t fallback = 0);
bool json_bool(const boost::json::object& object, std::string_view key);
const boost::json::object* json_object(const boost::json::object& object, std::string_view key);
const boost::json::array* json_array(const boost::json::object& object, std::string_view key);
// The array (or object) under `key`, created when missing or of another type.
boost::json::array& json_array_slot(boost::json::object& object, std::string_view key);
boost::json::object& json_object_slot(boost::json::object& object, std::string_view key);

}  // namespace orivane::platform::sim
