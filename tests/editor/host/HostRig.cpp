#include "editor/host/HostRig.h"

#include "host/HostedBundle.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <dlfcn.h>
#include <unistd.h>

namespace hosttest
{
    // Runs before main, so before the framework looks for a display: without one, this
    // process starts again, with the same arguments, on a private virtual display.
    const bool hasDisplay = []
    {
        // ":none" is what the other test programs name to stay headless.
        if (const auto* display = std::getenv ("DISPLAY"); display != nullptr && *display != 0 && std::string (display) != ":none")
            return true;

        std::ifstream file ("/proc/self/cmdline", std::ios::binary);
        const std::string all ((std::istreambuf_iterator<char> (file)), std::istreambuf_iterator<char>());

        std::vector<std::string> args { MOSSGRIVE_WITH_DISPLAY };
        for (size_t start = 0; start < all.size();)
        {
            const auto end = all.find ('\0', start);
            args.push_back (all.substr (start, end - start));
            start = end == std::string::npos ? all.size() : end + 1;
        }

        std::vector<char*> argv;
        for (auto& a : args)
            argv.push_back (a.data());
        argv.push_back (nullptr);

        execv (argv[0], argv.data());
        return false; // the script is missing: the tests will say there is no display
    }();

    namespace
    {
        /** Xlib keeps one error handler per process, and here two copies of the framework
            share the process: the host's and the one inside the bundle. Each saves the
            handler it found and puts it back when it shuts down, so after the bundle has
            been loaded and unloaded once (its scan) the saved handler can be Xlib's own,
            which exits the process on the first harmless error, or one inside the unloaded
            copy. Hosts install a handler of their own; so does this one, after loading. */
        void installHostXErrorHandler()
        {
            using Handler = int (*) (void*, void*);
            using SetHandler = Handler (*) (Handler);

            if (auto* x11 = dlopen ("libX11.so.6", RTLD_LAZY | RTLD_NOLOAD))
                if (auto set = reinterpret_cast<SetHandler> (dlsym (x11, "XSetErrorHandler")))
                    set ([] (void*, void*) { return 0; });
        }
    }

    std::unique_ptr<juce::AudioPluginInstance> loadPrepared()
    {
        EXPECT_TRUE (hasDisplay) << "no X display, and " << MOSSGRIVE_WITH_DISPLAY << " could not start one";

        juce::String error;
        auto instance = loadBundle (builtBundle(), hostRate, hostBlockSize, error);
        EXPECT_NE (instance, nullptr) << error;

        if (instance != nullptr)
            instance->prepareToPlay (hostRate, hostBlockSize);

        installHostXErrorHandler();
        return instance;
    }
}
