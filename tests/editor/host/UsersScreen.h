#pragma once

// A stand-in for the screen of a developer who runs the tests from a desktop session:
// a virtual X display of its own, watched for anything a test does to it that its user
// would see. Kept apart from the framework's headers, which clash with Xlib's macros.

#include <string>

namespace hosttest
{
    class UsersScreen
    {
    public:
        UsersScreen (int width, int height);
        ~UsersScreen();

        /** False when the display could not be started or watched. */
        bool isReady() const noexcept { return display != nullptr; }

        /** The display's name, as DISPLAY would hold it (":N"). */
        const std::string& name() const noexcept { return displayName; }

        /** What the user would have seen since the screen started. */
        struct Seen
        {
            int windowsMade = 0; // top-level windows created on the screen
            int windowsShown = 0; // of those, mapped
            int windowsLeft = 0; // still there now
            int pointerEvents = 0; // pointer moves and button presses that reached the screen
            bool pointerMoved = false;
        };

        /** Takes in everything the server has queued for the watch so far. */
        Seen seen();

    private:
        int serverPid = -1;
        std::string displayName;
        void* display = nullptr;
        int startX = 0, startY = 0;
        Seen tally;
    };
} // namespace hosttest
