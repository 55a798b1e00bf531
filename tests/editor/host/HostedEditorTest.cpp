// The built bundle's editor as a VST3 host opens it: in a real window on an X
// display, sized, resized and closed, again and again while audio runs.

#include "card/GestureCounter.h"
#include "editor/host/HostRig.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using namespace hosttest;

//==============================================================================
TEST (HostedEditor, OpensAtCardSizeResizesAtItsAspectRatioAndCloses)
{
    auto instance = loadPrepared();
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
    auto instance = loadPrepared();
    ASSERT_NE (instance, nullptr);

    std::vector<std::unique_ptr<controltest::GestureCounter>> gestures;
    for (auto* p : instance->getParameters())
        gestures.push_back (std::make_unique<controltest::GestureCounter> (*p));

    {
        AudioThread audio (*instance, 440.0, 0.5f);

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
