#include "core/text.hpp"
#include "platform/sim/host_error.hpp"
#include "platform/sim/services.hpp"
#include "platform/types.hpp"

namespace orivane::platform::sim {
namespace {

namespace json = boost::json;

// The world's key of a named folder.
std::string_view state_key(KnownFolder folder) {
  switch (folder) {
    case KnownFolder::desktop:
      return "Desktop";
    case KnownFolder::public_desktop:
      return "PublicDesktop";
    case KnownFolder::local_app_data:
      return "LocalAppData";
    case KnownFolder::programs:
      return "Programs";
    case KnownFolder::common_programs:
      return "CommonPrograms";
    case KnownFolder::profile:
      return "Profile";
  }
  return "";
}

class SimKnownFolders final : public KnownFolders {
 public:
  SimKnownFolders(std::shared_ptr<World> world, SimFiles& files) : m_world(std::move(world)), m_files(files) {}

  core::Result<std::string> path(KnownFolder folder) override {
    if (auto failure = m_world->injected_failure("known_folders.path")) return *failure;
    const auto entries = m_world->entries();
    for (const auto& [key, path] : entries->known_folders) {
      if (key == state_key(folder) && !path.empty()) return path;
    }
    return not_found_error();
  }

  // State layout: a key "{GUID}" in "known_folders" names any other folder; the named keys serve their ids.
  core::Result<std::string> path_by_id(std::string_view id) override {
    if (!is_folder_id(id)) return make_error(error_code::invalid_parameter, "The parameter is incorrect.");
    if (const auto named = known_folder_from_id(id)) return path(*named);
    const auto entries = m_world->entries();
    for (const auto& [key, path] : entries->known_folders) {
      if (core::equals_ignore_ascii_case(key, id) && !path.empty()) return path;
    }
    return not_found_error();
  }

  core::Result<void> redirect(KnownFolder folder, std::string_view path) override {
    if (auto failure = m_world->injected_failure("known_folders.redirect")) return *failure;
    auto resolved = resolve_path(*m_files.drive_table(), path);
    if (!resolved) return resolved.error();
    const std::string text(path);
    return m_world->update([&](json::object& state) -> core::Result<void> {
      json_object_slot(state, "known_folders")[state_key(folder)] = text;
      return core::ok();
    });
  }

 private:
  std::shared_ptr<World> m_world;
  SimFiles& m_files;
};

}  // namespace

std::unique_ptr<KnownFolders> make_sim_known_folders(std::shared_ptr<World> world, SimFiles& files) {
  return std::make_unique<SimKnownFolders>(std::move(world), files);
}

}  // namespace orivane::platform::sim
