#pragma once

#include <juce_graphics/juce_graphics.h>

namespace hosttest
{
    /** The X server's own pointer, moved and pressed as a user's hand would, on the display
        in $DISPLAY. Each step lets the message loop run a little, so the windows under it
        see it before the next. Kept apart from the framework's headers, which clash with Xlib's macros. */
    class ScreenPointer
    {
    public:
        ScreenPointer();
        ~ScreenPointer();

        /** False when the display could not be opened. */
        bool isReady() const noexcept { return display != nullptr; }

        void moveTo (juce::Point<int> p);
        void button (bool down);

    private:
        void* display = nullptr;

        JUCE_DECLARE_NON_COPYABLE (ScreenPointer)
    };
}
