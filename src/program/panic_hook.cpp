#include "program/panic_hook.hpp"

#include "core/fatal.hpp"
#include "core/log.hpp"

namespace orivane::program {

void install_panic_hook(std::string data_dir, TestMode test_mode, std::vector<PanicRestoreStep> steps) {
  core::install_fatal_hook(
      [data_dir = std::move(data_dir), test_mode, steps = std::move(steps)](const std::string& description) {
        core::write_log("panic: " + description);
        for (const PanicRestoreStep& step : steps) {
          if (step.scope == RestoreScope::outside_test_mode && test_mode == TestMode::on) continue;
          try {
            step.restore(data_dir);
          } catch (...) {
            // A step that fails must not keep the next one from putting its part back.
          }
        }
      });
}

}  // namespace orivane::program
