#pragma once

// Which X display a test program is on. The programs that open windows are given one,
// a private virtual display or the one named to watch them on, and mark it in
// inUseVariable; every other program runs headless, whatever DISPLAY its caller had.

#include <cstdlib>
#include <cstring>

namespace givendisplay
{
    /** Set to the display the tests were given, so that the process knows DISPLAY is that
        one and not the caller's. */
    constexpr const char* inUseVariable = "MOSSGRIVE_DISPLAY_IN_USE";

    /** True when DISPLAY is the display the tests were given. */
    inline bool isGiven()
    {
        const auto* display = std::getenv ("DISPLAY");
        const auto* inUse = std::getenv (inUseVariable);
        return display != nullptr && *display != 0 && inUse != nullptr && std::strcmp (display, inUse) == 0;
    }
}
