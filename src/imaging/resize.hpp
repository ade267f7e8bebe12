#pragma once
// Fitting a picture into a box and the area-averaging resize: every target pixel is the average of the
// source area it covers, partly covered source pixels counting by the part they contribute.

#include "imaging/image.hpp"

namespace orivane::imaging {

// The largest size inside box with source's aspect ratio kept, each side rounded and at least 1.
// Smaller sources are enlarged to the box.
Size fit_inside(Size source, Size box);

// Resizes to exactly target (both sides at least 1); channels are averaged independently.
Image area_average_resize(const Image& source, Size target);

}  // namespace orivane::imaging
