// The contract tests' world on Linux: the simulated Windows world, with the contract helper as our executable.
#include <fcntl.h>
#include <linux/fs.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "contract/contract_world.hpp"
#include "core/winpath.hpp"
#include "support/sim_world.hpp"

namespace orivane::contract {

struct ContractWorld::State {
  State() {
    // Every file has Explorer's plain verbs, as on Windows.
    sim.edit([](boost::json::object& state) {
      state["context_menus"] = boost::json::parse(R"json({"types": {"*": [
          {"text": "打开(&O)", "verb": "open"}, {"separator": true},
          {"text": "复制(&C)", "verb": "copy"}, {"text": "属性(&R)", "verb": "properties"}]}})json");
      state["versions"] = boost::json::parse(R"json({"c:\\program files\\contract\\contract_helper.exe": {
          "translations": [[1033, 1200]],
          "tables": [{"language": 1033, "code_page": 1200, "strings": {"CompanyName": "Orivane Contract Works",
                      "ProductName": "Contract Helper", "FileDescription": "Stands in for other programs"}},
                     {"language": 2052, "code_page": 1200, "strings": {"ProductName": "Contract Helper (zh)"}}]}})json");
    });
    // The helper itself, so that opening the program starts it as on Windows.
    const auto program = sim.host(versioned_program);
    std::filesystem::create_directories(program.parent_path());
    // Linked where the folders share a file system: the helper is large, and every test makes a world.
    std::error_code not_linked;
    std::filesystem::create_hard_link(CONTRACT_HELPER, program, not_linked);
    if (not_linked) std::filesystem::copy_file(CONTRACT_HELPER, program);
  }
  testing::SimWorld sim{platform::PlatformOptions{.self_executable = CONTRACT_HELPER}};
  std::string scratch = testing::SimWorld::desktop;
  std::string versioned_program = "C:\\Program Files\\Contract\\contract_helper.exe";
};

ContractWorld::ContractWorld() : m_state(std::make_unique<State>()) {}
ContractWorld::~ContractWorld() = default;

platform::Platform& ContractWorld::platform() { return m_state->sim.platform(); }
const std::string& ContractWorld::scratch() const { return m_state->scratch; }
std::string ContractWorld::in_scratch(std::string_view name) const { return core::winpath::join(scratch(), name); }

// The world lists the file as held open by another program until the value ends.
std::shared_ptr<void> ContractWorld::hold_open(std::string_view path) {
  auto& sim = m_state->sim;
  const std::string id = core::winpath::path_id(path);
  sim.edit([&](boost::json::object& state) { state["held_open"] = boost::json::array{boost::json::value(id)}; });
  return std::shared_ptr<void>(&sim, [](void* held) {
    static_cast<testing::SimWorld*>(held)->edit([](boost::json::object& state) { state.erase("held_open"); });
  });
}

// The simulated mutexes are locks on files: a file open without its lock holds nothing, as here.
std::shared_ptr<void> ContractWorld::open_mutex_untaken(std::string_view) { return nullptr; }

namespace {

// The file's inode flags with `flag` set or cleared; false when the file system or this process may not.
bool set_inode_flag(const std::filesystem::path& file, int flag, bool on) {
  const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  int flags = 0;
  bool done = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
  if (done) {
    flags = on ? flags | flag : flags & ~flag;
    done = ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
  }
  ::close(fd);
  return done;
}

}  // namespace

std::shared_ptr<void> ContractWorld::refuse_writing(std::string_view path) const {
  auto file = std::make_shared<std::filesystem::path>(m_state->sim.host(path));
  if (!set_inode_flag(*file, FS_IMMUTABLE_FL, true)) return nullptr;
  return std::shared_ptr<void>(file.get(), [file](void*) { set_inode_flag(*file, FS_IMMUTABLE_FL, false); });
}

std::shared_ptr<void> ContractWorld::open_as_a_scanner(std::string_view path) const {
  const int fd = ::open(m_state->sim.host(path).c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return nullptr;
  return std::shared_ptr<void>(new int(fd), [](void* held) {
    ::close(*static_cast<int*>(held));
    delete static_cast<int*>(held);
  });
}

void ContractWorld::set_environment_variable(std::string_view name, const std::optional<std::string>& value) {
  if (value) {
    ::setenv(std::string(name).c_str(), value->c_str(), 1);
  } else {
    ::unsetenv(std::string(name).c_str());
  }
}
std::string ContractWorld::versioned_program() const { return m_state->versioned_program; }

bool ContractWorld::request_end() { return ::kill(::getpid(), SIGTERM) == 0; }

std::optional<platform::WindowHandle> ContractWorld::end_request_window() { return std::nullopt; }

bool ContractWorld::drawn_when_shown(platform::WindowHandle) { return true; }

std::optional<std::string> ContractWorld::missing(Capability capability) {
  if (capability == Capability::taskbar_window) return "the simulated notification area has no taskbar window";
  if (capability == Capability::session_notices) return "the simulated world has no session lock or sleep";
  if (capability == Capability::dialog_windows) return "the simulated world answers file dialogs without a window";
  if (capability == Capability::sharing_modes) return "the simulated world's held files are flocks, unseen by opens";
  return std::nullopt;
}

}  // namespace orivane::contract
