#pragma once
// The sizes of what the overlay page draws on the desk besides fences and the dock, in logical pixels: the status
// card and the running-apps strip. The page draws them by these numbers (they reach it as `statusCardLayout` and
// `runningStripLayout` in the generated record types) and the fences the program lays out keep clear of the same
// boxes (placement.hpp), so what the page draws is what the layout keeps clear of.

#include <array>
#include <string_view>
#include <utility>

namespace orivane::scanner {

struct StatusCardLayout {
  // As wide as the work area allows up to width, never narrower than least_width.
  double width = 320;
  double least_width = 180;
  // Always this high (its figures and the five busiest tasks; more scrolls inside), but never more than
  // most_of_height of the work area above the dock's band, so that a small screen keeps room for fences, nor lower
  // than least_height.
  double height = 440;
  double most_of_height = 0.5;
  double least_height = 100;
  // Kept inside the work area and above the dock's band by this much.
  double inset = 12;
};

inline constexpr StatusCardLayout status_card_layout;

inline constexpr std::array<std::pair<std::string_view, double StatusCardLayout::*>, 6> status_card_page_names{{
    {"width", &StatusCardLayout::width},
    {"leastWidth", &StatusCardLayout::least_width},
    {"height", &StatusCardLayout::height},
    {"mostOfHeight", &StatusCardLayout::most_of_height},
    {"leastHeight", &StatusCardLayout::least_height},
    {"inset", &StatusCardLayout::inset},
}};

struct RunningStripLayout {
  // The strip stands this far in from the left edge of the dock's monitor's work area, this wide.
  double inset = 12;
  double width = 58;
};

inline constexpr RunningStripLayout running_strip_layout;

inline constexpr std::array<std::pair<std::string_view, double RunningStripLayout::*>, 2> running_strip_page_names{{
    {"inset", &RunningStripLayout::inset},
    {"width", &RunningStripLayout::width},
}};

}  // namespace orivane::scanner
