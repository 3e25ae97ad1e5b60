#pragma once

// What the X display shows, read straight from the X server: whether it
// offers GLX, and the pixels of an area of the screen. Kept apart from the
// framework's headers, whose names Xlib's macros would clash with.
#include <cstdint>
#include <vector>

namespace ScreenCapture
{
    /** True when the display named by DISPLAY has the GLX extension. */
    bool displayOffersGlx();

    /** The screen's pixels in the area, row by row, as 0xffRRGGBB; empty
        when the display or the area cannot be read. */
    std::vector<std::uint32_t> grab (int x, int y, int width, int height);
}
