// The file and folder dialogs of the simulated world: each dialog shown is recorded, and the person's choice is
// the next of the answers the world holds (see entries/file_dialog_entry.hpp); a dialog that finds none is
// cancelled. No dialog waits, so none is left to cancel at the end.
#include "core/json/json.hpp"
#include "platform/file_dialogs.hpp"
#include "platform/sim/entries/file_dialog_entry.hpp"
#include "platform/sim/services.hpp"

namespace orivane::platform::sim {
namespace {

namespace json = boost::json;

// The options a new dialog has before it is set up, as Windows gives them.
constexpr std::uint32_t own_options =
    file_dialog_option::path_must_exist | file_dialog_option::file_must_exist | file_dialog_option::no_change_dir;

FileDialogEntry entry_of(const FileDialogSetup& setup) {
  FileDialogEntry entry{.title = setup.title, .options = own_options | setup.options, .folder = setup.folder};
  for (const auto& type : setup.types) entry.types.push_back(type.name + "|" + type.patterns);
  return entry;
}

class SimFileDialogs final : public FileDialogs {
 public:
  SimFileDialogs(std::shared_ptr<World> world, Files& files) : m_world(std::move(world)), m_files(files) {}

  core::Result<std::optional<std::string>> choose(const FileDialogRequest& request) override {
    if (auto failure = m_world->injected_failure("file_dialogs.choose")) return *failure;
    std::optional<std::string> chosen;
    auto shown = m_world->update([&](json::object& state) -> core::Result<void> {
      auto answers = read_world_entry<std::vector<std::optional<std::string>>>(state, "file_dialog_answers");
      if (!answers) return answers.error();
      if (auto recorded = append_world_record(state, "file_dialogs", entry_of(file_dialog_setup(request))); !recorded) {
        return recorded;
      }
      if (answers->empty()) return core::ok();
      chosen = answers->front();
      answers->erase(answers->begin());
      state["file_dialog_answers"] = core::json::write_value(*answers);
      return core::ok();
    });
    if (!shown) return shown.error();
    return chosen;
  }

  core::Result<PreparedDialog> prepare(const FileDialogRequest& request) override {
    const auto setup = file_dialog_setup(request);
    PreparedDialog prepared{.options = own_options | setup.options, .type_index = setup.types.empty() ? 0u : 1u};
    // A folder that cannot be reached is left out, as the system's dialog does.
    if (const auto folder = m_files.info(setup.folder); !setup.folder.empty() && folder && folder->is_directory()) {
      prepared.folder = setup.folder;
    }
    return prepared;
  }

  void cancel_open() override {}

 private:
  std::shared_ptr<World> m_world;
  Files& m_files;
};

}  // namespace

std::unique_ptr<FileDialogs> make_sim_file_dialogs(std::shared_ptr<World> world, Files& files) {
  return std::make_unique<SimFileDialogs>(std::move(world), files);
}

}  // namespace orivane::platform::sim
