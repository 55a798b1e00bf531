// The bundle's editor over a long session: opened and closed a hundred times while a
// host runs audio and automation, and closed by the host in the middle of a drag made
// with the real pointer on the virtual screen.

#include "card/GestureCounter.h"
#include "editor/host/HostRig.h"
#include "editor/host/ScreenPointer.h"
#include "host/HostedBundle.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

using namespace hosttest;

namespace
{
    /** ThreadSanitizer slows every cycle some twentyfold; a quarter of the cycles still
        crosses the audio, automation and message threads thousands of times. */
#if defined(__SANITIZE_THREAD__)
    constexpr int cycles = 25;
#else
    constexpr int cycles = 100;
#endif

    /** What the host sees of gestures on every parameter. Automation calls back from its
        own thread, so the counts are atomic. */
    struct Gestures final : private juce::AudioProcessorParameter::Listener
    {
        explicit Gestures (juce::AudioPluginInstance& instanceIn)
            : instance (instanceIn)
        {
            for (auto* p : instance.getParameters())
                p->addListener (this);
        }

        ~Gestures() override
        {
            for (auto* p : instance.getParameters())
                p->removeListener (this);
        }

        std::atomic<int> begins{ 0 }, ends{ 0 };

    private:
        void parameterValueChanged (int, float) override {}
        void parameterGestureChanged (int, bool starting) override { ++(starting ? begins : ends); }

        juce::AudioPluginInstance& instance;
    };

    /** Moves parameters from a thread of the host's own, as its automation does. */
    struct Automation
    {
        explicit Automation (juce::AudioPluginInstance& instance)
            : thread (
                [this, &instance]
                {
                    juce::Random random (3);
                    const auto params = instance.getParameters();

                    while (! stop.load())
                    {
                        // Everything but the bypass, which would silence the display.
                        auto* p = params[random.nextInt (params.size() - 1)];
                        p->setValueNotifyingHost (random.nextFloat());
                        std::this_thread::sleep_for (std::chrono::milliseconds (2));
                    }
                })
        {
        }

        ~Automation()
        {
            stop = true;
            thread.join();
        }

        std::atomic<bool> stop{ false };
        std::thread thread;
    };
} // namespace

//==============================================================================
TEST (EditorLifecycle, AHundredOpenCloseCyclesUnderAudioAndAutomation)
{
    auto instance = loadPrepared();
    ASSERT_NE (instance, nullptr);
    Gestures gestures (*instance);

    {
        AudioThread audio (*instance, 440.0, 0.5f);
        Automation automation (*instance);

        ScreenPointer pointer;
        ASSERT_TRUE (pointer.isReady());

        for (int i = 0; i < cycles; ++i)
        {
            SCOPED_TRACE ("cycle " + juce::String (i));
            {
                HostWindow window (*instance);
                ASSERT_NE (window.editor, nullptr);
                EXPECT_EQ (instance->getActiveEditor(), window.editor.get());

                // A few of the card's own frames against live audio and moving parameters.
                pump (20);

                // Now and then a whole drag on the first row (Amount).
                if (i % 10 == 5)
                {
                    const auto row = window.editor->getScreenPosition() + juce::Point<int> (220, 354);
                    const auto begun = gestures.begins.load();
                    pointer.moveTo (row);
                    pointer.button (true);
                    ASSERT_TRUE (waitFor ([&] { return gestures.begins.load() > begun; }));
                    pointer.moveTo (row + juce::Point<int> (30, 0));
                    pointer.button (false);
                    ASSERT_TRUE (waitFor ([&] { return gestures.ends.load() > begun; }));
                }
            }

            ASSERT_EQ (instance->getActiveEditor(), nullptr);
        }

        const auto blocksBefore = audio.blocks.load();
        pump (50);
        EXPECT_GT (audio.blocks.load(), blocksBefore);
    }

    EXPECT_EQ (gestures.begins.load(), cycles / 10);
    EXPECT_EQ (gestures.ends.load(), cycles / 10);
}

TEST (EditorLifecycle, ClosingMidDragEndsTheGestureTheHostSawBegin)
{
    // In card coordinates: the middle of the display's plot (the frequency flag's area)
    // and the middle of the first row (Amount).
    struct Case
    {
        const char* name;
        juce::Point<int> press;
        juce::uint32 vst3Id;
    };

    const Case cases[]{ { "row", { 220, 354 }, 0x2BBA5058u }, { "flag", { 26 + 191, 62 + 119 }, 0x7BD3855Cu } };

    auto instance = loadPrepared();
    ASSERT_NE (instance, nullptr);
    AudioThread audio (*instance, 440.0, 0.5f);
    ScreenPointer pointer;
    ASSERT_TRUE (pointer.isReady());

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        auto* parameter = findHostedParameter (*instance, c.vst3Id);
        ASSERT_NE (parameter, nullptr);
        controltest::GestureCounter gesture (*parameter);
        const auto before = parameter->getValue();

        {
            HostWindow window (*instance);
            ASSERT_NE (window.editor, nullptr);
            const auto origin = window.editor->getScreenPosition();

            pointer.moveTo (origin + c.press);
            pointer.button (true);
            pointer.moveTo (origin + c.press + juce::Point<int> (40, 0));

            ASSERT_TRUE (waitFor ([&] { return gesture.begins == 1 && parameter->getValue() != before; }));
            EXPECT_TRUE (gesture.openGesture);
            EXPECT_NE (parameter->getValue(), before);
        }

        EXPECT_TRUE (waitFor ([&] { return gesture.ends == 1; }));
        pointer.button (false);

        EXPECT_TRUE (gesture.sawGestures (1));

        // The framework's X11 windowing keeps holding a button whose window vanished under
        // the press until a release reaches one of its windows, and swallows presses until
        // then. A click on the card's flavour text, which takes no clicks, lets it let go.
        HostWindow window (*instance);
        pointer.moveTo (window.editor->getScreenPosition() + juce::Point<int> (220, 600));
        pointer.button (true);
        pointer.button (false);
    }
}
