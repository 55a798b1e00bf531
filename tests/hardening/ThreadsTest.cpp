// The threads a host runs the processor on, all at once: the audio thread processing,
// another thread automating parameters, and the message thread reading the output
// rings for the display and saving and restoring state. Meant to run under
// ThreadSanitizer, which reports any access to shared memory that is not ordered.

#include "engine/EngineTestUtils.h"
#include "hardening/StateChecks.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <thread>

using namespace enginetest;

namespace
{
    /** Runs blocks of a given input as a host's audio thread, under the callback lock. */
    struct AudioThread
    {
        using Fill = std::function<void (juce::AudioBuffer<float>&, int block)>;

        AudioThread (TarvenceAudioProcessor& p, Fill fillIn)
            : fill (std::move (fillIn))
            , thread ([this, &p] { run (p); })
        {
        }

        ~AudioThread()
        {
            stop = true;
            thread.join();
        }

        void run (TarvenceAudioProcessor& p)
        {
            juce::AudioBuffer<float> buffer (2, 256);
            juce::MidiBuffer midi;

            for (int block = 0; ! stop.load(); ++block)
            {
                fill (buffer, block);
                {
                    const juce::ScopedLock lock (p.getCallbackLock());
                    p.processBlock (buffer, midi);
                }

                for (int ch = 0; ch < 2; ++ch)
                    for (int i = 0; i < buffer.getNumSamples(); ++i)
                        if (! std::isfinite (buffer.getSample (ch, i)))
                            nonFinite = true;

                ++blocks;
            }
        }

        Fill fill;
        std::atomic<bool> stop{ false };
        std::atomic<bool> nonFinite{ false };
        std::atomic<int> blocks{ 0 };
        std::thread thread;
    };

    void waitForBlocks (const AudioThread& audio, int count)
    {
        while (audio.blocks.load() < count)
            std::this_thread::yield();
    }
} // namespace

//==============================================================================
TEST (Threads, RingCopiesHoldOnlyWhatTheAudioThreadWrote)
{
    // No stages and a full wet mix pass the input through, so every ring entry is one
    // of the input's values: a running count scaled into (0, 1].
    TarvenceAudioProcessor p;
    setReal (p, "amount", 0.0f);
    prepare (p);

    constexpr int period = 1 << 20;
    AudioThread audio (p,
                       [] (juce::AudioBuffer<float>& buffer, int block)
                       {
                           for (int i = 0; i < buffer.getNumSamples(); ++i)
                           {
                               const auto n = (block * buffer.getNumSamples() + i) % period + 1;
                               buffer.setSample (0, i, (float) n / (float) period);
                               buffer.setSample (1, i, (float) n / (float) period);
                           }
                       });

    // Enough blocks that both rings have been written all the way round.
    waitForBlocks (audio, 64);
    std::vector<float> spectrum (4096), scope (1024);

    for (int copy = 0; copy < 200; ++copy)
    {
        p.copySpectrumInput (spectrum.data());
        p.copyOutputScope (scope.data(), 1024);

        for (const auto* ring : { &spectrum, &scope })
            for (const auto v : *ring)
            {
                const auto n = v * (float) period;
                ASSERT_TRUE (v > 0.0f && v <= 1.0f && n == std::floor (n)) << v;
            }
    }
}

TEST (Threads, AudioAutomationDisplayAndStateAtOnce)
{
    TarvenceAudioProcessor p;
    hardening::applyMarkerValues (p);
    prepare (p, 48000.0, 2, 256);

    juce::MemoryBlock saved;
    p.getStateInformation (saved);

    juce::Random noise (5);
    AudioThread audio (p,
                       [&noise] (juce::AudioBuffer<float>& buffer, int)
                       {
                           for (int ch = 0; ch < 2; ++ch)
                               for (int i = 0; i < buffer.getNumSamples(); ++i)
                                   buffer.setSample (ch, i, noise.nextFloat() * 2.0f - 1.0f);
                       });

    // The host's automation, on a thread of its own.
    std::atomic<bool> stopAutomation{ false };
    std::thread automation (
        [&]
        {
            juce::Random random (9);

            while (! stopAutomation.load())
            {
                for (const auto* id : hardening::parameterIds)
                    p.apvts.getParameter (id)->setValueNotifyingHost (random.nextFloat());

                std::this_thread::sleep_for (std::chrono::microseconds (200));
            }
        });

    // The message thread: the display's copies, the host saving and restoring.
    std::vector<float> spectrum (4096), scope (1024);

    for (int round = 0; round < 100; ++round)
    {
        p.copySpectrumInput (spectrum.data());
        p.copyOutputScope (scope.data(), 1024);

        for (const auto v : spectrum)
            ASSERT_TRUE (std::isfinite (v));

        juce::MemoryBlock now;
        p.getStateInformation (now);
        const auto& restore = round % 2 == 0 ? saved : now;
        p.setStateInformation (restore.getData(), (int) restore.getSize());
        juce::MessageManager::getInstance()->runDispatchLoopUntil (1);
    }

    stopAutomation = true;
    automation.join();

    EXPECT_FALSE (audio.nonFinite.load());
    EXPECT_EQ (hardening::outOfRange (p), "");
}
