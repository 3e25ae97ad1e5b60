// Uses the framework's X11 declarations (to reach its display connection) and
// GLX, and no OpenGL header of the framework's: the two OpenGL declaration
// sets do not mix in one translation unit.
#include "OpenGLProbe.h"

#if defined (__linux__)

#define JUCE_GUI_BASICS_INCLUDE_XHEADERS 1
#include <juce_gui_basics/juce_gui_basics.h>

#include <GL/glx.h>

namespace
{
    int ignoreXError (Display*, XErrorEvent*)
    {
        return 0;
    }

    bool probe()
    {
        // The framework's connection: a connection of our own would unload
        // the GL driver again when closed, and the editor renders on this one.
        auto* windowSystem = juce::XWindowSystem::getInstance();
        auto* display = windowSystem != nullptr ? windowSystem->getDisplay() : nullptr;

        if (display == nullptr)
            return false;

        juce::XWindowSystemUtilities::ScopedXLock xLock;

        // Hosts need not install an X error handler; a failing request must
        // not end the process through Xlib's default one.
        XSync (display, False);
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
