#pragma once

// What the hosted-editor tests share: the bundle loaded as a host loads it, the host's
// window for the plug-in's view on the desktop, and an audio thread.

#include "support/GivenDisplay.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>
#include <cmath>
#include <memory>
#include <thread>

namespace hosttest
{
    constexpr double hostRate = 48000.0;
    constexpr int hostBlockSize = 256;

    /** Names a display to run the tests on instead of a private one, to watch them there. */
    constexpr const char* watchVariable = "MOSSGRIVE_TEST_DISPLAY";

    using givendisplay::inUseVariable;

    /** True when the process has its display: a private virtual one, started for it, or
        the one named to watch the tests on. */
    extern const bool hasDisplay;

    /** The display named to watch the tests on, or empty on a private one. */
    juce::String watchedDisplay();

    inline void pump (int ms) { juce::MessageManager::getInstance()->runDispatchLoopUntil (ms); }

    /** Pumps the message loop until the condition holds or two seconds have passed. */
    template <typename Condition>
    bool waitFor (Condition condition)
    {
        for (int waited = 0; ! condition() && waited < 2000; waited += 10)
            pump (10);

        return condition();
    }

    /** The built bundle, loaded and prepared, with the host's own X error handler in place. */
    std::unique_ptr<juce::AudioPluginInstance> loadPrepared();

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
            // The framework's host-side embedding answers each resize of the plug-in's
            // window with a call it posts to itself and that still runs after the window
            // is gone. Real hosts close windows long after the last resize; here the
            // window is hidden and those calls are let run before it is deleted.
            if (editor != nullptr)
            {
                editor->setVisible (false);
                pump (150);
                editor->removeFromDesktop();
            }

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

    /** Processes blocks of a sine until told to stop, as a host's audio thread would. */
    struct AudioThread
    {
        AudioThread (juce::AudioPluginInstance& p, double hz, float level)
            : thread ([this, &p, hz, level]
                      {
                          juce::AudioBuffer<float> buffer (2, hostBlockSize);
                          juce::MidiBuffer midi;
                          const auto step = juce::MathConstants<double>::twoPi * hz / hostRate;
                          double phase = 0.0;

                          while (! stop.load())
                          {
                              for (int i = 0; i < hostBlockSize; ++i, phase += step)
                                  for (int ch = 0; ch < 2; ++ch)
                                      buffer.setSample (ch, i, level * (float) std::sin (phase));

                              {
                                  const juce::ScopedLock lock (p.getCallbackLock());
                                  p.processBlock (buffer, midi);
                              }

                              ++blocks;
                              std::this_thread::sleep_for (std::chrono::milliseconds (1));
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
