#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace hosttest
{
    /** What the X server shows in one area of the screen, as 0xRRGGBB pixels row by row:
        a host's window with the plug-in's own window inside it, exactly as drawn. */
    struct ScreenArea
    {
        int width = 0;
        int height = 0;
        std::vector<std::uint32_t> pixels;

        std::uint32_t at (int x, int y) const { return pixels[(std::size_t) (y * width + x)]; }
    };

    struct ScreenSize
    {
        int width = 0;
        int height = 0;
    };

    /** The size of the screen of the display in $DISPLAY; zero when it cannot be opened. */
    ScreenSize screenSize();

    /** Reads the area from the display in $DISPLAY; empty when it cannot. Kept apart from
        the framework's headers, which clash with Xlib's macros. */
    ScreenArea grabScreen (int x, int y, int width, int height);
}
