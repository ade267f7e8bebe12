#pragma once
// Pictures of the taskbar's system buttons: a button draws itself on the taskbar's own background, so that
// background is taken out again (its colour is the first pixel's) and the picture cropped to what remains.

#include <optional>

#include "imaging/image.hpp"
#include "platform/shell.hpp"

namespace orivane::dock_tray {

// Every pixel becomes the colour that, laid over the background at the smallest possible opacity, gives the
// pixel back; the background itself becomes transparent.
imaging::Image remove_background(const platform::Bitmap& picture);

// The rows and columns holding a pixel of alpha above 24, with a margin of one pixel; none when there are none.
std::optional<imaging::Image> crop_to_content(const imaging::Image& picture);

}  // namespace orivane::dock_tray
