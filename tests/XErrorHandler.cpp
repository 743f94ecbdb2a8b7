// The test programs that put windows on the display (the hosted plug-in's
// editor, the dialogs) are no JUCE applications, so JUCE leaves Xlib's default
// error handler in place, and that one ends the process on any X error. Such
// windows raise harmless ones on a display without a window manager (BadAtom
// for window-manager atoms), so these programs link this file and ignore
// them, reporting the first few.

#include <X11/Xlib.h>

#include <cstdio>

namespace
{
int reportXError (Display* display, XErrorEvent* event)
{
    static int reported = 0;
    if (++reported > 3)
        return 0;
    char text[128] = {};
    XGetErrorText (display, event->error_code, text, (int)sizeof (text));
    std::fprintf (stderr, "X error ignored: %s (request %d.%d)\n", text, (int)event->request_code,
                  (int)event->minor_code);
    return 0;
}

const bool installed = []
{
    XSetErrorHandler (reportXError);
    return true;
}();
} // namespace
