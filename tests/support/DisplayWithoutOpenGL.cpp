// The sanitizer build's test run needs a display without GLX: there an editor
// paints in software and never loads a GL driver, whose allocations at exit the
// leak checker would report on some machines and not on others (see
// tests/CMakeLists.txt). Exits 0 when the display named by DISPLAY offers no
// GLX, and 1 with the way to get such a display when it does.
#include "ScreenCapture.h"

#include <cstdio>

int main()
{
    if (! ScreenCapture::displayOffersGlx())
        return 0;

    std::fputs ("The sanitizer build's tests must run on a display without GLX, for example:\n"
                "  xvfb-run -a -s \"-screen 0 1280x1024x24 -extension GLX\" ctest --test-dir build-asan\n"
                "(as .ci/run does). The tests that need OpenGL start a display of their own.\n",
                stderr);
    return 1;
}
