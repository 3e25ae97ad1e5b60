// Kept apart from every framework header: GLX's and the framework's OpenGL
// declarations do not mix in one translation unit.
#include "OpenGLProbe.h"

#if defined (__linux__)

#include <GL/glx.h>
#include <X11/Xlib.h>

namespace
{
    int ignoreXError (Display*, XErrorEvent*)
    {
        return 0;
    }

    bool probe()
    {
        Display* display = XOpenDisplay (nullptr);

        if (display == nullptr)
            return false;

        // A failing request must not end the process through Xlib's default handler.
        const auto previousHandler = XSetErrorHandler (ignoreXError);

        bool usable = false;
        int errorBase = 0, eventBase = 0;

        if (glXQueryExtension (display, &errorBase, &eventBase))
        {
            // The framework's default pixel format: 8 bits per colour and
            // alpha, a 16-bit depth buffer, no stencil, no accumulation.
            const int attributes[] = {
                GLX_RENDER_TYPE,      GLX_RGBA_BIT,
                GLX_DOUBLEBUFFER,     True,
                GLX_RED_SIZE,         8,
                GLX_GREEN_SIZE,       8,
                GLX_BLUE_SIZE,        8,
                GLX_ALPHA_SIZE,       8,
                GLX_DEPTH_SIZE,       16,
                GLX_STENCIL_SIZE,     0,
                GLX_ACCUM_RED_SIZE,   0,
                GLX_ACCUM_GREEN_SIZE, 0,
                GLX_ACCUM_BLUE_SIZE,  0,
                GLX_ACCUM_ALPHA_SIZE, 0,
                None
            };

            int numConfigs = 0;

            if (auto* configs = glXChooseFBConfig (display, DefaultScreen (display), attributes, &numConfigs))
            {
                if (numConfigs > 0)
                {
                    if (auto context = glXCreateNewContext (display, configs[0], GLX_RGBA_TYPE, nullptr, True))
                    {
                        usable = true;
                        glXDestroyContext (display, context);
                    }
                }

                XFree (configs);
            }
        }

        XSync (display, False);
        XSetErrorHandler (previousHandler);
        XCloseDisplay (display);
        return usable;
    }
}

bool OpenGLProbe::canRender()
{
    static const bool usable = probe();
    return usable;
}

#else

bool OpenGLProbe::canRender()
{
    return true;
}

#endif
