#include "card/Rendering.h"
#include "editor/display/SpirrowArt.h"
#include "engine/PluginProcessor.h"

#include <gtest/gtest.h>

#include <cstdlib>

using namespace controltest;
using editorui::SpirrowArt;

namespace
{
    /** Sets "SNAP_TICK" (or clears it for null) for the life of the guard. */
    struct ScopedSnapTick
    {
        explicit ScopedSnapTick (const char* value)
        {
            if (value != nullptr)
                setenv ("SNAP_TICK", value, 1);
            else
                unsetenv ("SNAP_TICK");
        }

        ~ScopedSnapTick() { unsetenv ("SNAP_TICK"); }
    };

    /** Paints the display once through a context that reports the given physical pixel scale. */
    void paintAtScale (SpirrowArt& art, float scale)
    {
        renderInto (juce::jmax (1, juce::roundToInt ((float) art.getWidth() * scale)),
                    juce::jmax (1, juce::roundToInt ((float) art.getHeight() * scale)),
                    [&] (juce::Graphics& g)
                    {
                        g.addTransform (juce::AffineTransform::scale (scale));
                        art.paint (g);
                    });
    }

    struct BackgroundRig
    {
        BackgroundRig() { art.setSize (388, 238); }

        TarvenceAudioProcessor processor;
        SpirrowArt art{ processor };
    };
} // namespace

//==============================================================================
TEST (SpirrowArtClock, StartsAtSnapTickAndAdvancesOneSixtiethPerPaint)
{
    struct Case
    {
        const char* snapTick;
        float start;
    };
    const Case cases[]{
        { "12.5", 12.5f },
        { "soon", 0.0f },
        { nullptr, 0.0f },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.snapTick != nullptr ? c.snapTick : "unset");

        const ScopedSnapTick snapTick (c.snapTick);
        BackgroundRig rig;

        EXPECT_EQ (rig.art.clock, c.start);
        paintAtScale (rig.art, 1.0f);
        EXPECT_NEAR (rig.art.clock, c.start + 0.016666668f, 1.0e-6f);
        paintAtScale (rig.art, 1.0f);
        EXPECT_NEAR (rig.art.clock, c.start + 0.033333335f, 1.0e-6f);
    }

    // Read once, at construction: a later change waits for the next display.
    const ScopedSnapTick snapTick ("12.5");
    BackgroundRig rig;
    setenv ("SNAP_TICK", "3", 1);
    paintAtScale (rig.art, 1.0f);
    EXPECT_NEAR (rig.art.clock, 12.516667f, 1.0e-6f);
}

//==============================================================================
TEST (SpirrowArtBackground, CacheHoldsOnePixelPerPhysicalPixelAndAtLeastOnePerUnit)
{
    struct Case
    {
        float scale;
        int width, height;
    };
    const Case cases[]{
        { 2.0f, 776, 476 },
        { 1.5f, 582, 357 },
        { 1.0f, 388, 238 },
        { 0.5f, 388, 238 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.scale);

        BackgroundRig rig;
        paintAtScale (rig.art, c.scale);

        EXPECT_EQ (rig.art.backgroundCache.getWidth(), c.width);
        EXPECT_EQ (rig.art.backgroundCache.getHeight(), c.height);
    }
}

TEST (SpirrowArtBackground, RebuiltAfterAResizeOrScaleChangeButNotOnAPlainRepaint)
{
    BackgroundRig rig;
    paintAtScale (rig.art, 1.0f);
    const auto first = rig.art.backgroundCache; // kept alive so a rebuild cannot reuse its address

    paintAtScale (rig.art, 1.0f);
    EXPECT_EQ (rig.art.backgroundCache.getPixelData(), first.getPixelData());

    // Back at the old size before the next paint: the cache is rebuilt all the same.
    rig.art.setSize (400, 250);
    rig.art.setSize (388, 238);
    paintAtScale (rig.art, 1.0f);
    const auto afterResize = rig.art.backgroundCache;
    EXPECT_NE (afterResize.getPixelData(), first.getPixelData());
    EXPECT_EQ (afterResize.getBounds(), first.getBounds());

    paintAtScale (rig.art, 2.0f);
    EXPECT_NE (rig.art.backgroundCache.getPixelData(), afterResize.getPixelData());
}

TEST (SpirrowArtBackground, AnEmptyDisplayPaintsNoBackgroundButKeepsTime)
{
    BackgroundRig rig;
    rig.art.setSize (0, 0);
    paintAtScale (rig.art, 1.0f);

    EXPECT_FALSE (rig.art.backgroundCache.isValid());
    EXPECT_NEAR (rig.art.clock, 0.016666668f, 1.0e-6f);
}

TEST (SpirrowArtBackground, HalftoneLeavesTheCentreClearAndDotsTheCorners)
{
    BackgroundRig rig;
    paintAtScale (rig.art, 1.0f);
    const auto& image = rig.art.backgroundCache;

    EXPECT_LE (channelDistance (image.getPixelAt (194, 119), juce::Colour (0xFFF7FCFF)), 2);

    // No dot within 90 of the centre: the wash there changes smoothly from pixel to pixel.
    int sharpestStep = 0;

    for (int y = 80; y < 158; ++y)
        for (int x = 134; x < 254; ++x)
            sharpestStep =
                juce::jmax (sharpestStep, channelDistance (image.getPixelAt (x, y), image.getPixelAt (x + 1, y)));

    EXPECT_LE (sharpestStep, 2);

    // Near the top-left corner the dots sit on a triangular lattice, 6 apart, odd rows shifted by 3.
    const auto dot = juce::Colour (0xFF8CC6EA).withAlpha (0.42f);

    struct Probe
    {
        int x, y;
        bool dotted;
    };
    const Probe probes[]{
        { 6, 3, true },  { 12, 3, true }, { 3, 8, true },  { 9, 8, true }, // rows at y 3 and 8.196
        { 3, 3, false }, { 9, 3, false }, { 0, 8, false }, { 6, 8, false },
    };

    const auto clear = image.getPixelAt (3, 3);

    for (const auto& p : probes)
    {
        SCOPED_TRACE (juce::String (p.x) + ", " + juce::String (p.y));

        const auto expected = p.dotted ? clear.overlaidWith (dot) : clear;
        EXPECT_LE (channelDistance (image.getPixelAt (p.x, p.y), expected), 3);
    }
}
