// The built bundle's editor as a VST3 host opens it: in a real window on an X
// display, sized, resized and closed, again and again while audio runs.

#include "card/GestureCounter.h"
#include "host/HostedBundle.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <dlfcn.h>
#include <unistd.h>

namespace
{
    // Runs before main, so before the framework looks for a display: without one, this
    // process starts again, with the same arguments, on a private virtual display.
    const bool hasDisplay = []
    {
        if (std::getenv ("DISPLAY") != nullptr)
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

    constexpr double rate = 48000.0;
    constexpr int blockSize = 256;

    void pump (int ms) { juce::MessageManager::getInstance()->runDispatchLoopUntil (ms); }

    /** Xlib keeps one error handler per process, and here two copies of the framework
        share the process: the host's and the one inside the bundle. Each saves the
        handler it found and puts it back when it shuts down, so after the bundle has been
        loaded and unloaded once (its scan) the saved handler can be Xlib's own, which
        exits the process on the first harmless error, or one inside the unloaded copy.
        Hosts install a handler of their own; so does this one, after loading. */
    void installHostXErrorHandler()
    {
        using Handler = int (*) (void*, void*);
        using SetHandler = Handler (*) (Handler);

        if (auto* x11 = dlopen ("libX11.so.6", RTLD_LAZY | RTLD_NOLOAD))
            if (auto set = reinterpret_cast<SetHandler> (dlsym (x11, "XSetErrorHandler")))
                set ([] (void*, void*) { return 0; });
    }

    std::unique_ptr<juce::AudioPluginInstance> load()
    {
        EXPECT_TRUE (hasDisplay) << "no X display, and " << MOSSGRIVE_WITH_DISPLAY << " could not start one";

        juce::String error;
        auto instance = hosttest::loadBundle (hosttest::builtBundle(), rate, blockSize, error);
        EXPECT_NE (instance, nullptr) << error;

        if (instance != nullptr)
            instance->prepareToPlay (rate, blockSize);

        installHostXErrorHandler();
        return instance;
    }

    /** The host's window for the plug-in's view, on the desktop as a host shows it. */
    struct HostWindow
    {
        explicit HostWindow (juce::AudioPluginInstance& instance) : editor (instance.createEditorIfNeeded())
        {
            if (editor != nullptr)
            {
                editor->addToDesktop (0);
                editor->setVisible (true);
                pump (50);
            }
        }

        ~HostWindow()
        {
            if (editor != nullptr)
                editor->removeFromDesktop();

            editor.reset();
            pump (10);
        }

        void resize (int w, int h)
        {
            editor->setSize (w, h);
            pump (50);
        }

        std::unique_ptr<juce::AudioProcessorEditor> editor;
    };

    /** Processes blocks of a test tone until told to stop, as a host's audio thread would. */
    struct AudioThread
    {
        explicit AudioThread (juce::AudioPluginInstance& p)
            : thread ([this, &p]
                      {
                          juce::AudioBuffer<float> buffer (2, blockSize);
                          juce::MidiBuffer midi;
                          double phase = 0.0;

                          while (! stop.load())
                          {
                              for (int i = 0; i < blockSize; ++i, phase += 0.05)
                                  for (int ch = 0; ch < 2; ++ch)
                                      buffer.setSample (ch, i, 0.5f * (float) std::sin (phase));

                              const juce::ScopedLock lock (p.getCallbackLock());
                              p.processBlock (buffer, midi);
                              ++blocks;
                          }
                      })
        {
        }

        ~AudioThread()
        {
            stop = true;
            thread.join();
        }

        std::atomic<bool> stop { false };
        std::atomic<int> blocks { 0 };
        std::thread thread;
    };
}

//==============================================================================
TEST (HostedEditor, OpensAtCardSizeResizesAtItsAspectRatioAndCloses)
{
    auto instance = load();
    ASSERT_NE (instance, nullptr);
    ASSERT_TRUE (instance->hasEditor());

    HostWindow window (*instance);
    ASSERT_NE (window.editor, nullptr);
    EXPECT_NE (window.editor->getPeer(), nullptr);
    EXPECT_EQ (window.editor->getWidth(), 440);
    EXPECT_EQ (window.editor->getHeight(), 614);

    // The smallest size is a hair off the card's proportions: 461 px high at the card's
    // ratio is 330.4 px wide, which the framework's wrapper rounds up to whole pixels.
    struct Case { int w, h, expectedW, expectedH; };
    const Case cases[] { { 880, 1228, 880, 1228 }, { 330, 461, 331, 461 }, { 440, 614, 440, 614 },
                         { 2000, 2800, 880, 1228 }, { 100, 140, 331, 461 } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.w) + " x " + juce::String (c.h));
        window.resize (c.w, c.h);
        EXPECT_EQ (window.editor->getWidth(), c.expectedW);
        EXPECT_EQ (window.editor->getHeight(), c.expectedH);
    }

    // A size off the card's proportions comes back on them.
    window.resize (600, 600);
    EXPECT_NEAR ((double) window.editor->getWidth() / window.editor->getHeight(), 440.0 / 614.0, 0.01);
}

TEST (HostedEditor, OpensAndClosesTwentyTimesWhileAudioRuns)
{
    auto instance = load();
    ASSERT_NE (instance, nullptr);

    std::vector<std::unique_ptr<controltest::GestureCounter>> gestures;
    for (auto* p : instance->getParameters())
        gestures.push_back (std::make_unique<controltest::GestureCounter> (*p));

    {
        AudioThread audio (*instance);

        for (int i = 0; i < 20; ++i)
        {
            SCOPED_TRACE ("cycle " + juce::String (i));
            HostWindow window (*instance);
            ASSERT_NE (window.editor, nullptr);

            // Let the card's own timer run a few frames against live audio.
            pump (40);

            // A parameter moved by the host (automation) while the window is up.
            instance->getParameters()[1]->setValueNotifyingHost ((float) (i % 10) / 10.0f);
        }

        pump (20);
        EXPECT_GT (audio.blocks.load(), 20);
    }

    for (auto& g : gestures)
        EXPECT_FALSE (g->openGesture);
}
