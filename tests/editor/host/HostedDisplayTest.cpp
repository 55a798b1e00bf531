// The dispersion display inside the bundle's editor, read back from the screen while
// a host runs audio through the plug-in: it animates, and it shows the spectrum of
// what the plug-in puts out.

#include "editor/host/HostRig.h"
#include "editor/host/ScreenGrab.h"
#include "host/HostedBundle.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

using namespace hosttest;

namespace
{
    // The display sits at (26, 62) on the card and is 388 x 238; its plot starts 30 px in
    // and is 322 px wide, from 20 Hz to 20 kHz on a log scale, its middle 121 px down.
    constexpr int displayX = 26, displayY = 62, displayW = 388, displayH = 238;

    int plotX (double hz) { return displayX + 30 + (int) (322.0 * std::log10 (hz / 20.0) / 3.0); }

    ScreenArea grabDisplay (const HostWindow& window)
    {
        const auto origin = window.editor->getScreenPosition();
        return grabScreen (origin.x + displayX, origin.y + displayY, displayW, displayH);
    }

    /** The mean red level of a box of the screen, in card coordinates. */
    double meanRed (const HostWindow& window, int x, int y, int w, int h)
    {
        const auto origin = window.editor->getScreenPosition();
        const auto area = grabScreen (origin.x + x, origin.y + y, w, h);
        double sum = 0.0;

        for (const auto p : area.pixels)
            sum += (double) ((p >> 16) & 0xFF);

        return area.pixels.empty() ? -1.0 : sum / (double) area.pixels.size();
    }

    void setHosted (juce::AudioPluginInstance& instance, juce::uint32 vst3Id, float value)
    {
        if (auto* p = findHostedParameter (instance, vst3Id))
            p->setValueNotifyingHost (value);
    }

    constexpr juce::uint32 frequencyId = 0x7BD3855Cu;
    constexpr juce::uint32 feedbackId = 0x7495EB85u;
    constexpr juce::uint32 spreadId = 0x4A9CF173u;
    constexpr juce::uint32 widthId = 0x06BE2DC6u;
}

//==============================================================================
// At the defaults the editor's thread draws each frame alone; with ghosts, rings and streaks
// the display's worker threads draw the swirls, inside the bundle the host loaded.
TEST (HostedDisplay, MovesFromFrameToFrame)
{
    struct Case
    {
        const char* name;
        std::vector<std::pair<juce::uint32, float>> settings;
    };

    const Case cases[]{
        { "defaults", {} },
        { "a busy picture", { { spreadId, 1.0f }, { feedbackId, 0.2f }, { widthId, 0.3f } } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        auto instance = loadPrepared();
        ASSERT_NE (instance, nullptr);

        for (const auto& [id, value] : c.settings)
            setHosted (*instance, id, value);

        AudioThread audio (*instance, 440.0, 0.5f);
        HostWindow window (*instance);
        ASSERT_NE (window.editor, nullptr);
        pump (200);

        const auto first = grabDisplay (window);
        ASSERT_EQ (first.pixels.size(), (size_t) (displayW * displayH));

        // A frame reaches the screen every 1/60 s or so; a slow build on a busy machine may
        // take much longer, so wait up to a few seconds for the next one.
        int changed = 0;
        for (int attempt = 0; attempt < 40 && changed <= 1000; ++attempt)
        {
            pump (100);
            const auto next = grabDisplay (window);
            ASSERT_EQ (next.pixels.size(), first.pixels.size());

            changed = 0;
            for (size_t i = 0; i < first.pixels.size(); ++i)
                changed += first.pixels[i] != next.pixels[i] ? 1 : 0;
        }

        EXPECT_GT (changed, 1000) << "the display did not animate";

        // And it is the display, not an empty window: the pale halftone wash fills its middle.
        EXPECT_GT ((first.at (displayW / 2, 8) >> 16) & 0xFF, 0xC0u);
    }
}

TEST (HostedDisplay, LoudSineShowsAtItsFrequency)
{
    // Mean redness of a box in the upper half of the plot just beside 1 kHz, where the
    // spectrum's mirrored band of a 1 kHz tone lies; the grid line at 1 kHz itself is left out.
    const auto boxX = plotX (1000.0) + 2, boxY = displayY + 22 + 40, boxW = 6, boxH = 50;

    auto measure = [&] (float level)
    {
        auto instance = loadPrepared();
        EXPECT_NE (instance, nullptr);

        if (instance == nullptr)
            return -1.0;

        // The flag and its swirl go far right, out of the way of 1 kHz.
        setHosted (*instance, frequencyId, 0.92f);

        AudioThread audio (*instance, 1000.0, level);
        HostWindow window (*instance);
        pump (800);
        return meanRed (window, boxX, boxY, boxW, boxH);
    };

    const auto silent = measure (0.0f);
    const auto loud = measure (1.0f);

    ASSERT_GT (silent, 0.0);
    ASSERT_GT (loud, 0.0);

    // The spectrum's band is a translucent blue: it takes a good part of the red out.
    EXPECT_GT (silent - loud, 12.0) << "silent " << silent << ", with a 1 kHz tone " << loud;

    // Far from the tone, at 100 Hz, the two look alike.
    const auto farX = plotX (100.0) + 2;
    auto far = [&] (float level)
    {
        auto instance = loadPrepared();
        setHosted (*instance, frequencyId, 0.92f);
        AudioThread audio (*instance, 1000.0, level);
        HostWindow window (*instance);
        pump (800);
        return meanRed (window, farX, boxY, boxW, boxH);
    };

    EXPECT_NEAR (far (0.0f), far (1.0f), 6.0);
}
