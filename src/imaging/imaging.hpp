#pragma once
// Imaging: every picture the program makes goes through here — the blurred wallpaper copy of the state
// snapshot, fence background images and the icon cache's PNGs. Functions take and return bytes and
// pixel buffers and never touch files; callers read and write through the platform seam. Failures are
// values (unknown formats, corrupt data, images over the pixel limit); nothing here throws or aborts on
// bad input.

#include "imaging/blur.hpp"              // gaussian_blur, gaussian_kernel_length
#include "imaging/decode.hpp"            // decode_image, sniff_format, DecodeLimits
#include "imaging/encode.hpp"            // encode_png, encode_jpeg
#include "imaging/fence_background.hpp"  // make_fence_background
#include "imaging/icon.hpp"              // bgra_to_rgba, icon_png_from_bgra
#include "imaging/image.hpp"             // Image, Size, PixelLayout
#include "imaging/resize.hpp"            // fit_inside, area_average_resize
#include "imaging/wallpaper.hpp"         // frost_blur_parameters, make_blurred_wallpaper
