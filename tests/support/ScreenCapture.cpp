/*
 * Reads the display named by DISPLAY straight from the X server, opening a new connection in each
 * call and closing it on return: one call asks for the GLX extension, the other copies an area of
 * the root window into 0xffRRGGBB pixels.
 */
#include "ScreenCapture.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace
{
    // Closes the display when the scope ends, so each early return in grab still releases it.
    struct Connection
    {
        Connection() : display (XOpenDisplay (nullptr)) {}
        ~Connection()   { if (display != nullptr) XCloseDisplay (display); }

        Display* display;
    };
}

bool ScreenCapture::displayOffersGlx()
{
    Connection c;
    int opcode = 0, event = 0, error = 0;
    return c.display != nullptr && XQueryExtension (c.display, "GLX", &opcode, &event, &error);
}

std::vector<std::uint32_t> ScreenCapture::grab (int x, int y, int width, int height)
{
    Connection c;

    if (c.display == nullptr || width <= 0 || height <= 0)
        return {};

    auto* image = XGetImage (c.display, DefaultRootWindow (c.display), x, y,
                             (unsigned int) width, (unsigned int) height, AllPlanes, ZPixmap);

    if (image == nullptr)
        return {};

    std::vector<std::uint32_t> pixels;
    pixels.reserve ((size_t) width * (size_t) height);

    // Fills row by row; each pixel keeps its low 24 bits and gets an opaque alpha, so 0x00336699
    // becomes 0xff336699.
    for (int row = 0; row < height; ++row)
        for (int column = 0; column < width; ++column)
            pixels.push_back (0xff000000u | (std::uint32_t) (XGetPixel (image, column, row) & 0xffffffu));

    XDestroyImage (image);
    return pixels;
}
