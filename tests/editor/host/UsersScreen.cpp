/*
 * Starts a private Xvfb server, opens its own connection to it, and watches the root window for
 * windows being created or mapped and for pointer activity. The constructor spawns the server,
 * reads back the display number the server picked, opens that display and records where the
 * pointer starts. seen() drains whatever events are queued into a running tally, then adds the
 * pointer's current position and the number of windows under the root. The destructor closes the
 * connection before it stops the server, and seen() returns the tally untouched when the display
 * never opened.
 */
#include "editor/host/UsersScreen.h"

#include <X11/Xlib.h>

#include <cerrno>
#include <csignal>
#include <string>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

// Handed to posix_spawnp so that Xvfb runs with this process's environment.
extern char** environ;

namespace hosttest
{
    namespace
    {
        /** Starts Xvfb on a display number it picks itself and returns that number, or -1. */
        int startServer (int width, int height, int& pid)
        {
            // The pipe carries the display number back: the server writes it, ending with a
            // newline, to the descriptor named after -displayfd.
            int fds[2];

            if (pipe (fds) != 0)
                return -1;

            // For example, 800 by 600 gives "800x600x24", a 24-bit screen 0.
            const auto screen = std::to_string (width) + "x" + std::to_string (height) + "x24";
            const auto displayFd = std::to_string (fds[1]);
            std::vector<std::string> args{
                "Xvfb", "-displayfd", displayFd, "-screen", "0", screen, "-nolisten", "tcp"
            };
            // argv points into the strings held by args, so args has to outlive the spawn call.
            std::vector<char*> argv;

            for (auto& a : args)
                argv.push_back (a.data());

            argv.push_back (nullptr);

            posix_spawn_file_actions_t actions;
            posix_spawn_file_actions_init (&actions);
            // Only the read end is closed in the child; the write end stays open there as the
            // descriptor that -displayfd names.
            posix_spawn_file_actions_addclose (&actions, fds[0]);
            // The server's output goes to /dev/null so that it stays out of the test log.
            posix_spawn_file_actions_addopen (&actions, 1, "/dev/null", O_WRONLY, 0);
            posix_spawn_file_actions_addopen (&actions, 2, "/dev/null", O_WRONLY, 0);

            const auto spawned = posix_spawnp (&pid, "Xvfb", &actions, nullptr, argv.data(), environ);
            posix_spawn_file_actions_destroy (&actions);
            // With the parent's write end closed, the pipe reaches end of file once the child's
            // copy closes, so the read loop below ends instead of waiting out its timeout.
            close (fds[1]);

            std::string number;

            if (spawned == 0)
            {
                pollfd ready{ fds[0], POLLIN, 0 };

                // Each byte waits at most 10 seconds; a timeout, an end of file or the newline
                // ends the number, so "1\n" gives "1".
                for (char c = 0; poll (&ready, 1, 10000) > 0 && read (fds[0], &c, 1) == 1 && c != '\n';)
                    number += c;
            }
            else
            {
                // A failed spawn leaves pid at -1, so the destructor signals nothing.
                pid = -1;
            }

            close (fds[0]);
            return number.empty() ? -1 : std::stoi (number);
        }
    } // namespace

    UsersScreen::UsersScreen (int width, int height)
    {
        const auto number = startServer (width, height, serverPid);

        // Without a display number, display stays null and isReady() reports false.
        if (number < 0)
            return;

        displayName = ":" + std::to_string (number);
        auto* d = XOpenDisplay (displayName.c_str());
        display = d;

        if (d == nullptr)
            return;

        const auto root = DefaultRootWindow (d);
        // These masks select exactly the events that seen() counts: windows created or mapped as
        // children of the root, plus pointer motion and button presses.
        XSelectInput (d, root, SubstructureNotifyMask | PointerMotionMask | ButtonPressMask | ButtonReleaseMask);

        Window rootBack, child;
        int wx, wy;
        unsigned int mask;
        // This position is the baseline that seen() compares against to set pointerMoved.
        XQueryPointer (d, root, &rootBack, &child, &startX, &startY, &wx, &wy, &mask);
        // The sync puts the event selection into effect before the constructor returns, so that
        // every later action by a test is recorded.
        XSync (d, False);
    }

    UsersScreen::~UsersScreen()
    {
        // The connection is closed while the server is still alive.
        if (display != nullptr)
            XCloseDisplay (static_cast<Display*> (display));

        if (serverPid > 0)
        {
            // Xvfb takes its socket and lock file away when asked to stop, not when killed.
            kill (serverPid, SIGTERM);

            // Reaps the server, retrying only when a signal interrupts the wait.
            while (waitpid (serverPid, nullptr, 0) < 0 && errno == EINTR)
            {
            }
        }
    }

    UsersScreen::Seen UsersScreen::seen()
    {
        auto* d = static_cast<Display*> (display);

        if (d == nullptr)
            return tally;

        // XSync flushes requests and waits for the server, so every event generated so far is
        // queued before the drain starts.
        XSync (d, False);

        // The counts accumulate in the member tally across calls.
        while (XPending (d) > 0)
        {
            XEvent event;
            XNextEvent (d, &event);

            switch (event.type)
            {
                case CreateNotify:
                    ++tally.windowsMade;
                    break;
                case MapNotify:
                    ++tally.windowsShown;
                    break;
                case MotionNotify:
                case ButtonPress:
                case ButtonRelease:
                    ++tally.pointerEvents;
                    break;
                default:
                    break;
            }
        }

        const auto root = DefaultRootWindow (d);
        Window rootBack, child, parent;
        Window* children = nullptr;
        unsigned int count = 0, mask;
        int x, y, wx, wy;

        XQueryPointer (d, root, &rootBack, &child, &x, &y, &wx, &wy, &mask);
        // Once set, pointerMoved stays true even if the pointer later returns to its starting
        // point.
        tally.pointerMoved = tally.pointerMoved || x != startX || y != startY;

        if (XQueryTree (d, root, &rootBack, &parent, &children, &count) != 0)
        {
            // Unlike the event counts, this is replaced on each call with the number of children
            // the root has now.
            tally.windowsLeft = (int) count;

            if (children != nullptr)
                XFree (children);
        }

        return tally;
    }
} // namespace hosttest
