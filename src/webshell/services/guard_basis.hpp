#pragma once
// What the single-instance guard keeps on every platform: its folder (the name of the instance), the first's side of
// a hand-over and the later start's bounds.

#include <chrono>
#include <filesystem>
#include <memory>

#include "webshell/services/hand_over_desk.hpp"

namespace orivane::webshell {

struct GuardBasis {
  GuardBasis(boost::asio::io_context& main_loop, std::filesystem::path dir, HandOverDesk::Callback on_second_start,
             std::chrono::milliseconds answer, std::chrono::milliseconds end)
      : folder(std::move(dir)),
        desk(std::make_shared<HandOverDesk>(main_loop, std::move(on_second_start), answer)),
        answer_within(answer),
        end_within(end) {}
  // The listener keeps pointers into it.
  GuardBasis(const GuardBasis&) = delete;
  GuardBasis& operator=(const GuardBasis&) = delete;

  std::filesystem::path folder;
  std::shared_ptr<HandOverDesk> desk;
  std::chrono::milliseconds answer_within;
  std::chrono::milliseconds end_within;
};

}  // namespace orivane::webshell
