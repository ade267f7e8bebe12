#pragma once
// How a fence lays out its title bar and items, in logical pixels. The overlay page draws fences with these
// numbers (they reach it as `fenceLayout` in the generated record types) and fence_height sizes fences from
// them, so that the height the program gives a fence is the height the page draws its items in.

#include <array>
#include <string_view>
#include <utility>

namespace orivane::scanner {

struct FenceLayout {
  double title_bar = 38;
  // Inside the item grid's edges, and between its columns and rows.
  double grid_padding_x = 6;
  double grid_padding_y = 8;
  double grid_gap = 2;
  // A column is at least the icon size and this much wide; the grid holds as many as fit.
  double column_extra = 32;
  // An item: its padding around the icon, a gap, and a label of at most label_lines lines.
  double item_padding_top = 7;
  double item_padding_x = 3;
  double item_padding_bottom = 6;
  double icon_label_gap = 5;
  double label_font = 12;
  double label_line = 16;
  double label_lines = 2;
  // The icon size when neither the fence nor the settings give one.
  double default_icon_size = 48;
  // A fence whose items go on below its lower edge fades this much of its grid's bottom out.
  double scroll_fade = 30;
};

inline constexpr FenceLayout fence_layout;

// The page's name of each number, in the order the generated file lists them.
inline constexpr std::array<std::pair<std::string_view, double FenceLayout::*>, 14> fence_layout_page_names{{
    {"titleBar", &FenceLayout::title_bar},
    {"gridPaddingX", &FenceLayout::grid_padding_x},
    {"gridPaddingY", &FenceLayout::grid_padding_y},
    {"gridGap", &FenceLayout::grid_gap},
    {"columnExtra", &FenceLayout::column_extra},
    {"itemPaddingTop", &FenceLayout::item_padding_top},
    {"itemPaddingX", &FenceLayout::item_padding_x},
    {"itemPaddingBottom", &FenceLayout::item_padding_bottom},
    {"iconLabelGap", &FenceLayout::icon_label_gap},
    {"labelFont", &FenceLayout::label_font},
    {"labelLine", &FenceLayout::label_line},
    {"labelLines", &FenceLayout::label_lines},
    {"defaultIconSize", &FenceLayout::default_icon_size},
    {"scrollFade", &FenceLayout::scroll_fade},
}};

}  // namespace orivane::scanner
