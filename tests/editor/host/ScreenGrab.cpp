/*
 * Reads the size of the screen and rectangles of its pixels from the X display in DISPLAY. Each
 * call opens its own connection and closes it before returning, so calls share no state.
 */
#include "editor/host/ScreenGrab.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace hosttest
{
    ScreenSize screenSize()
    {
        ScreenSize size;

        if (auto* display = XOpenDisplay (nullptr))
        {
            size = { DisplayWidth (display, DefaultScreen (display)), DisplayHeight (display, DefaultScreen (display)) };
            XCloseDisplay (display);
        }

        return size;
    }

    ScreenArea grabScreen (int x, int y, int width, int height)
    {
        ScreenArea area;
        auto* display = XOpenDisplay (nullptr);

        // With no display the area stays 0 x 0 with no pixels, which callers can detect by its
        // size.
        if (display == nullptr)
            return area;

        XSync (display, False);

        if (auto* image = XGetImage (display, DefaultRootWindow (display), x, y, (unsigned) width, (unsigned) height,
                                     AllPlanes, ZPixmap))
        {
            area.width = width;
            area.height = height;
            area.pixels.reserve ((size_t) (width * height));

            for (int row = 0; row < height; ++row)
                for (int col = 0; col < width; ++col)
                    area.pixels.push_back ((std::uint32_t) XGetPixel (image, col, row) & 0xFFFFFFu);

            XDestroyImage (image);
        }

        XCloseDisplay (display);
        return area;
    }
}
