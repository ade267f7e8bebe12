#pragma once
// What the single-instance guard keeps on every platform: its folder (the name of the instance), the first's side of
// a hand-over and the later start's bounds.

#include <filesystem>
#include <memory>

#include "webshell/services/hand_over_desk.hpp"
#include "webshell/services/later_start.hpp"

namespace orivane::webshell {

struct GuardBasis {
  GuardBasis(boost::asio::io_context& main_loop, std::filesystem::path dir, HandOverDesk::Callback on_second_start,
             InstanceBounds later_start_bounds)
      : folder(std::move(dir)),
        desk(std::make_shared<HandOverDesk>(main_loop, std::move(on_second_start), later_start_bounds.answer)),
        bounds(later_start_bounds) {}
  // The listener keeps pointers into it.
  GuardBasis(const GuardBasis&) = delete;
  GuardBasis& operator=(const GuardBasis&) = delete;

  std::filesystem::path folder;
  std::shared_ptr<HandOverDesk> desk;
  InstanceBounds bounds;
};

}  // namespace orivane::webshell
