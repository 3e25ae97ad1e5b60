#pragma once

/** Whether the display can give the editor an OpenGL context.

    The framework's X11 OpenGL context does not fall back when the display
    has no GLX, no suitable frame-buffer configuration or no way to make a
    context: it leaves the window blank or dereferences a null configuration.
    The editor therefore asks here first and, on a no, leaves the framework's
    software renderer in place.

    The answer is worked out once per process, on the framework's own display
    connection, with the framework's default pixel format; later calls return
    it at once. Message thread. */
namespace OpenGLProbe
{
    bool canRender();
}
