// Usage: panic_probe <folder> <normal|test> <fatal|throw>
// Logs to <folder>/orivane.log, installs the panic hook with three restore steps that leave marker files in
// <folder> (one outside test mode only, one that fails first), then fails in the chosen way.
#include <fstream>
#include <stdexcept>
#include <string>

#include "core/fatal.hpp"
#include "core/log.hpp"
#include "core/thread.hpp"
#include "program/panic_hook.hpp"

namespace {

using orivane::program::PanicRestoreStep;
using orivane::program::RestoreScope;

PanicRestoreStep marker_step(RestoreScope scope, std::string name) {
  return {scope, [name](const std::string& data_dir) { std::ofstream(data_dir + "/" + name) << "restored"; }};
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) return 2;
  const std::string folder = argv[1];
  const std::string mode = argv[2];
  const std::string failure = argv[3];
  orivane::core::set_current_thread_name("main");
  orivane::core::set_log_path(folder + "/orivane.log");
  orivane::program::install_panic_hook(
      folder, mode == "test" ? orivane::program::TestMode::on : orivane::program::TestMode::off,
      {marker_step(RestoreScope::outside_test_mode, "icons-shown"),
       {RestoreScope::every_mode, [](const std::string&) { throw std::runtime_error("step failed"); }},
       marker_step(RestoreScope::every_mode, "journal-applied")});
  if (failure == "fatal") orivane::core::fatal("the probe gave up");
  orivane::core::NamedThread worker("probe-worker",
                                    [](orivane::core::StopToken) { throw std::runtime_error("the probe's worker threw"); });
  worker.join();
  return 0;
}
