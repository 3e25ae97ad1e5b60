// The display set-up a plug-in host gives the editor. The framework prepares
// Xlib for threads and installs a non-fatal X error handler only in its own
// standalone programs; inside a host, the host does both. A runner that shows
// the editor, in its own process or through the VST3 hosting, is the
// editor's host, so it does the same before anything touches the display:
// the OpenGL context renders from its own thread, and an X error (the
// framework asks for window-manager properties that a bare virtual display
// does not have) must not end the process.
#include <X11/Xlib.h>

namespace
{
    int ignoreXError (Display*, XErrorEvent*)
    {
        return 0;
    }

    const bool displayPrepared = []
    {
        XInitThreads();
        XSetErrorHandler (ignoreXError);
        return true;
    }();
}
