/*
 * Drives the real pointer through XTest on a display connection held open for the object's life.
 * Each event is flushed at once, then the message loop is pumped for 40 ms so windows react before
 * the next step.
 */
#include "editor/host/ScreenPointer.h"

#include "editor/host/HostRig.h"

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

namespace hosttest
{
    ScreenPointer::ScreenPointer() : display (XOpenDisplay (nullptr)) {}

    ScreenPointer::~ScreenPointer()
    {
        if (display != nullptr)
            XCloseDisplay (static_cast<Display*> (display));
    }

    void ScreenPointer::moveTo (juce::Point<int> p)
    {
        auto* d = static_cast<Display*> (display);
        // Screen -1 means the pointer's current screen.
        XTestFakeMotionEvent (d, -1, p.x, p.y, CurrentTime);
        XFlush (d);
        pump (40);
    }

    void ScreenPointer::button (bool down)
    {
        auto* d = static_cast<Display*> (display);
        // Button 1 is the primary button.
        XTestFakeButtonEvent (d, 1, down ? True : False, CurrentTime);
        XFlush (d);
        pump (40);
    }
}
