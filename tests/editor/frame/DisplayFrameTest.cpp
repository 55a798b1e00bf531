/*
 * Tests the live frame the display draws over its halftone. It covers the values frameValuesOf
 * derives from the component and the processor's parameters, the ordered layer plan framePlanOf
 * builds from them, and the pixels that paintLive and paintFrame produce. FrameRig applies
 * parameter settings, sizes the display to the card and can pin its clock, so each case reads a
 * repeatable frame; playTone feeds audio in when a case needs a spectrum. The rendering tests
 * compare two ways of drawing bit for bit: FrameDrawing::asWritten against FrameDrawing::fast, any
 * number of FrameWorkers, and a halftone kept with or without alpha. CountingRenderer intercepts
 * low-level calls to count transparency layers and ray fills.
 */
#include "editor/display/DisplayFrame.h"
#include "editor/display/parallel/FrameWorkers.h"
#include "card/Rendering.h"
#include "engine/PluginProcessor.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <optional>
#include <vector>

using namespace editorui;
using controltest::channelDistance;

namespace
{
    //==============================================================================
    /** Sets "SNAP_TICK" for the life of the guard. */
    struct ScopedSnapTick
    {
        // Overwrites any existing value, and the destructor unsets the variable rather than
        // restoring an earlier value.
        explicit ScopedSnapTick (const char* value) { setenv ("SNAP_TICK", value, 1); }
        ~ScopedSnapTick() { unsetenv ("SNAP_TICK"); }
    };

    /** A parameter change: a real value, or a normalised one where the case is about
        exactly what the display reads. */
    struct Setting
    {
        const char* id;
        float value;
        // When false, value is a real parameter value, converted with convertTo0to1 before it is
        // set.
        bool normalised = false;
    };

    /** The display at its size on the card, over a real processor. */
    struct FrameRig
    {
        /** Without a clock the display keeps the one it started with ("SNAP_TICK" or 0). */
        explicit FrameRig (std::initializer_list<Setting> settings = {}, std::optional<float> clock = std::nullopt)
        {
            // Settings are applied in list order before the display is sized, so a later entry for
            // the same id wins.
            for (const auto& s : settings)
            {
                auto* parameter = findParameter (processor, s.id);
                parameter->setValueNotifyingHost (s.normalised ? s.value : parameter->convertTo0to1 (s.value));
            }

            // Card size: the expected plot of 30,22,322,198 in the value tests follows from it.
            art.setSize (388, 238);

            // Replaces whatever clock the display read at construction.
            if (clock.has_value())
                art.clock = *clock;
        }

        FrameValues values() const { return frameValuesOf (art); }

        /** A loud tone through the processor, so the frame draws its spectrum silhouette. The
            ring then holds still, and every later frame reads the same spectrum. */
        void playTone()
        {
            constexpr int blockSize = 512;
            // Ten 512-sample blocks at 48 kHz is about 0.1 s of a sine at 0.07 radians per sample,
            // roughly 535 Hz, with amplitude 0.8 on both channels.
            processor.prepareToPlay (48000.0, blockSize);
            juce::AudioBuffer<float> buffer (2, blockSize);
            juce::MidiBuffer midi;

            for (int block = 0; block < 10; ++block)
            {
                for (int ch = 0; ch < 2; ++ch)
                    for (int i = 0; i < blockSize; ++i)
                        buffer.setSample (ch, i, 0.8f * std::sin (0.07f * (float) (block * blockSize + i)));

                processor.processBlock (buffer, midi);
            }
        }

        /** One live frame over plain white, without the halftone, so a probe sees only the layers. */
        juce::Image renderLive()
        {
            // Only paintLive runs, so the frame is drawn straight over white with no halftone
            // cache.
            return controltest::renderInto (388, 238,
                                            [this] (juce::Graphics& g)
                                            {
                                                g.fillAll (juce::Colours::white);
                                                art.paintLive (g);
                                            });
        }

        TarvenceAudioProcessor processor;
        SpirrowArt art{ processor };
    };

    const juce::Colour ink (displayInk);

    // Both images must share the same size and format, since a's sizes and pixelStride are used
    // for both.
    int differingPixels (const juce::Image& a, const juce::Image& b)
    {
        const juce::Image::BitmapData da (a, juce::Image::BitmapData::readOnly);
        const juce::Image::BitmapData db (b, juce::Image::BitmapData::readOnly);
        auto differing = 0;

        // The stored, premultiplied values: what a host would be shown, bit for bit.
        for (int y = 0; y < a.getHeight(); ++y)
            for (int x = 0; x < a.getWidth(); ++x)
                differing += std::memcmp (da.getPixelPointer (x, y), db.getPixelPointer (x, y), (size_t) da.pixelStride) != 0
                                 ? 1
                                 : 0;

        return differing;
    }

    juce::Colour onWhite (juce::Colour c, float alpha)
    {
        // What c at the given alpha looks like over white, which is what the renderLive probes
        // see.
        return juce::Colours::white.overlaidWith (c.withAlpha (alpha));
    }

    //==============================================================================
    /** Renders for real and notes each transparency layer's opacity and the number of fills
        in the light rays' colour. */
    struct CountingRenderer final : juce::LowLevelGraphicsSoftwareRenderer
    {
        explicit CountingRenderer (const juce::Image& image)
            : juce::LowLevelGraphicsSoftwareRenderer (image)
        {
        }

        void beginTransparencyLayer (float opacity) override
        {
            // Recorded before forwarding, so the opacities appear in the order the layers open.
            layerOpacities.push_back (opacity);
            juce::LowLevelGraphicsSoftwareRenderer::beginTransparencyLayer (opacity);
        }

        void setFill (const juce::FillType& fill) override
        {
            // A gradient or image fill sets the remembered colour to transparent black, so it is
            // not counted as a ray.
            fillColour = fill.isColour() ? fill.colour : juce::Colour();
            juce::LowLevelGraphicsSoftwareRenderer::setFill (fill);
        }

        void fillPath (const juce::Path& path, const juce::AffineTransform& t) override
        {
            // Only the RGB bits are compared, so ray fills count at any alpha.
            if ((fillColour.getARGB() & 0xFFFFFFu) == (rayColour & 0xFFFFFFu))
                ++rayFills;

            juce::LowLevelGraphicsSoftwareRenderer::fillPath (path, t);
        }

        static constexpr juce::uint32 rayColour = 0xFF5AA8DC;

        std::vector<float> layerOpacities;
        int rayFills = 0;
        juce::Colour fillColour;
    };

} // namespace

//==============================================================================
TEST (DisplayFrameValues, AtTheCardSizeWithDefaultParameters)
{
    // Clock pinned at 2.0 so the spin can be checked exactly.
    FrameRig rig ({}, 2.0f);
    const auto v = rig.values();

    EXPECT_EQ (v.plot.left, 30.0f);
    EXPECT_EQ (v.plot.top, 22.0f);
    EXPECT_EQ (v.plot.width, 322.0f);
    EXPECT_EQ (v.plot.height, 198.0f);
    EXPECT_EQ (v.plot.right(), 352.0f);
    EXPECT_EQ (v.plot.bottom(), 220.0f);

    EXPECT_EQ (v.plot.chain.stages, 16);
    EXPECT_FALSE (v.plot.bandMode);
    EXPECT_EQ (v.a, 0.5f);
    EXPECT_EQ (v.f, 0.0f);
    EXPECT_EQ (v.alpha, 1.0f);
    // 30 + 322 / 3 = 137.33, the default frequency of one third across the plot.
    EXPECT_FLOAT_EQ (v.plot.flagX, 137.33334f);

    const auto& sw = v.swirl;
    EXPECT_FLOAT_EQ (sw.centre.x, 137.33334f);
    // 22 + 198 / 2 = 121: the plot's vertical middle.
    EXPECT_EQ (sw.centre.y, 121.0f);
    EXPECT_FLOAT_EQ (sw.radius, 67.60143f);
    EXPECT_FLOAT_EQ (sw.turns, 0.95f);
    EXPECT_FLOAT_EQ (sw.thickness, 0.56f);
    EXPECT_EQ (sw.stretchX, 1.0f);
    EXPECT_EQ (sw.stretchY, 1.0f);
    EXPECT_EQ (sw.pinch, 0.0f);
    EXPECT_EQ (sw.seed, 5);
    // Spin is 1.05 per unit of clock.
    EXPECT_FLOAT_EQ (sw.spin, 1.05f * 2.0f);

    // The rays reach past the component's far corner from wherever the swirl stands.
    EXPECT_FLOAT_EQ (1.2f * v.componentWidth, 465.6f);
}

TEST (DisplayFrameValues, NegativeFeedbackReversesTheSpinAndRingsNeedMoreThanATinyFeedback)
{
    struct Case
    {
        float feedback;
        bool reversed;
        bool rings;
    };

    // Real feedback values: rings only beyond +-0.4, the reversal at any negative value. The
    // parameter cannot hold +-0.4 exactly; what it holds reads a few millionths beyond.
    const Case cases[]{
        { 0.0f, false, false }, { 0.4f, false, false }, { -0.4f, true, false },
        { -0.3f, true, false }, { -0.5f, true, true },  { 0.5f, false, true },
        { -30.0f, true, true }, { -50.0f, true, true }, { 100.0f, false, true },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.feedback);
        FrameRig rig ({ { "feedback", c.feedback } }, 3.0f);
        const auto v = rig.values();

        // Clock 3.0, so the spin is 3.15 with its sign set by the feedback.
        EXPECT_FLOAT_EQ (v.swirl.spin, (c.reversed ? -1.05f : 1.05f) * 3.0f);
        EXPECT_EQ (framePlanOf (v).contains (FrameLayer::rings), c.rings);
    }
}

TEST (DisplayFrameValues, BandModeCentresTheSwirlInTheBandAndWidensItToTheHalfWidth)
{
    struct Case
    {
        float halfWidthInRadii;
        float stretchX;
        float stretchY;
    };

    // For a band half-width of k radii, the centre sits at 40 + k * r. stretchX equals k once k is
    // above 1, and stretchY drops below 1 as listed. At k 1 or 0.25 the swirl stays round.
    const Case cases[]{
        { 5.0f, 5.0f, 1.0f / 1.88f },
        { 2.0f, 2.0f, 1.0f / 1.22f },
        { 1.0f, 1.0f, 1.0f },
        { 0.25f, 1.0f, 1.0f },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.halfWidthInRadii);

        ChainSettings chain;
        chain.stages = 4;
        chain.stageList.resize (4);
        // The four-stage plot spans the card. The radius r is read first, and the band is then
        // laid out in multiples of it.
        auto plot = makePlotFrame ({ 0, 0, 388, 238 }, chain, 1.0f / 3.0f, 0.0f);

        const auto r = mainSwirlFor (plot, 0.5f, 0.0f, 0.0f).radius;
        plot.xLow = 40.0f;
        plot.xHigh = 40.0f + 2.0f * c.halfWidthInRadii * r;

        const auto sw = mainSwirlFor (plot, 0.5f, 0.0f, 0.0f);
        EXPECT_FLOAT_EQ (sw.centre.x, 40.0f + c.halfWidthInRadii * r);
        EXPECT_EQ (sw.centre.y, 121.0f);
        EXPECT_FLOAT_EQ (sw.stretchX, c.stretchX);
        EXPECT_FLOAT_EQ (sw.stretchY, c.stretchY);
        // The band widens the swirl but leaves its radius unchanged.
        EXPECT_EQ (sw.radius, r);
    }
}

TEST (DisplayFrameValues, ABandHeldAtTheLowEndPullsTheSwirlOffTheFlag)
{
    // Ten octaves round 20 Hz: the band is clamped to start at 20 Hz, so its middle lies far
    // right of the flag.
    FrameRig rig ({ { "frequency", 0.0f }, { "width", 10.0f }, { "amount", 0.8f } });
    const auto v = rig.values();

    ASSERT_TRUE (v.plot.bandMode);
    // The lowest frequency puts the flag on the plot's left edge at x 30, and the band's low edge
    // is clamped there too.
    EXPECT_EQ (v.plot.flagX, 30.0f);
    EXPECT_EQ (v.plot.xLow, 30.0f);
    EXPECT_FLOAT_EQ (v.swirl.centre.x, (v.plot.xLow + v.plot.xHigh) * 0.5f);
    EXPECT_GT (v.swirl.centre.x, 100.0f);
    EXPECT_EQ (v.swirl.centre.y, 121.0f);
    EXPECT_GT (v.swirl.stretchX, 1.0f);
}

//==============================================================================
TEST (DisplayFramePlan, LayersFollowTheChainAndTheirThresholds)
{
    using L = FrameLayer;

    struct Case
    {
        const char* name;
        std::initializer_list<Setting> settings;
        std::vector<FrameLayer> layers;
    };

    // Expected plans in drawing order. With amount 0 the rays and swirls drop out and emptyChain
    // stands in for the swirls.
    const std::vector<FrameLayer> plain{ L::rays, L::spectrum, L::grids, L::swirls, L::delayCurve, L::flag };
    const std::vector<FrameLayer> withGhosts{ L::rays,   L::spectrum,   L::grids, L::ghosts,
                                              L::swirls, L::delayCurve, L::flag };
    const std::vector<FrameLayer> empty{ L::spectrum, L::grids, L::emptyChain, L::delayCurve, L::flag };

    // Ghosts need a normalised spread above 0.004, and amount 0 overrides width, spread and
    // feedback. The full band case adds bandFill, streaks, rings and bandEdges around the plain
    // layers.
    const Case cases[]{
        { "defaults", {}, plain },
        { "spread exactly 0.004", { { "spread", 0.004f, true } }, plain },
        { "spread just above 0.004", { { "spread", 0.0041f, true } }, withGhosts },
        { "amount 0", { { "amount", 0.0f } }, empty },
        { "amount 0 with width, spread and feedback",
          { { "amount", 0.0f }, { "width", 5.0f }, { "spread", 60.0f }, { "feedback", -50.0f } },
          empty },
        { "one stage", { { "amount", 1.0f / 32.0f, true } }, plain },
        { "band with feedback and spread",
          { { "amount", 0.8f }, { "width", 0.5f }, { "feedback", -50.0f }, { "spread", 60.0f } },
          { L::rays, L::spectrum, L::bandFill, L::grids, L::streaks, L::ghosts, L::rings, L::swirls, L::delayCurve,
            L::bandEdges, L::flag } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        FrameRig rig (c.settings);
        const auto plan = framePlanOf (rig.values());
        // Compared as vectors, so the order matters as well as which layers appear.
        EXPECT_EQ (std::vector<FrameLayer> (plan.begin(), plan.end()), c.layers);
    }
}

TEST (DisplayFramePlan, PaintingOpensOneLayerPerSwirlGroupAndDrawsNinetyRays)
{
    struct Case
    {
        const char* name;
        std::initializer_list<Setting> settings;
        std::vector<float> opacities;
        int rays;
    };

    // Each swirl group opens one transparency layer, in painting order. A dry mix leaves 0.35, and
    // at half mix the main group is 0.675 and each side group 0.111375. Amount 0 opens no layer
    // and draws no rays.
    const Case cases[]{
        { "defaults", {}, { 1.0f }, 90 },
        { "dry mix", { { "mix", 0.0f } }, { 0.35f }, 90 },
        { "full spread", { { "spread", 100.0f } }, { 0.55f, 0.55f, 1.0f }, 90 },
        { "a tenth of the spread at half mix",
          { { "spread", 10.0f }, { "mix", 50.0f } },
          { 0.111375f, 0.111375f, 0.675f },
          90 },
        { "amount 0", { { "amount", 0.0f }, { "spread", 100.0f } }, {}, 0 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        FrameRig rig (c.settings, 1.0f);

        juce::Image image (juce::Image::ARGB, 388, 238, true);
        CountingRenderer renderer (image);
        {
            // The Graphics wraps the counting renderer, so every paint call passes through its
            // overrides.
            juce::Graphics g (renderer);
            rig.art.paintLive (g);
        }

        // ASSERT so that the indexing below stays in range.
        ASSERT_EQ (renderer.layerOpacities.size(), c.opacities.size());

        for (size_t i = 0; i < c.opacities.size(); ++i)
            EXPECT_FLOAT_EQ (renderer.layerOpacities[i], c.opacities[i]);

        EXPECT_EQ (renderer.rayFills, c.rays);
    }
}

//==============================================================================
TEST (DisplayFrameRendering, TheSameClockAndSettingsDrawTheSameFrame)
{
    // Both displays read 7.25 at construction, so their first frames share a clock.
    const ScopedSnapTick snapTick ("7.25");
    const std::initializer_list<Setting> band{
        { "amount", 0.8f }, { "width", 0.5f }, { "feedback", -50.0f }, { "spread", 60.0f }
    };
    FrameRig first (band);
    FrameRig second (band);
    ASSERT_EQ (first.art.clock, 7.25f);

    const auto a = controltest::renderOwnPaint (first.art);
    const auto b = controltest::renderOwnPaint (second.art);
    // The first display has already painted once, so this frame reads a later clock and over 2000
    // pixels must change.
    const auto later = controltest::renderOwnPaint (first.art);

    auto same = 0;
    auto moved = 0;

    for (int y = 0; y < 238; ++y)
        for (int x = 0; x < 388; ++x)
        {
            same += a.getPixelAt (x, y) == b.getPixelAt (x, y) ? 1 : 0;
            moved += a.getPixelAt (x, y) != later.getPixelAt (x, y) ? 1 : 0;
        }

    EXPECT_EQ (same, 388 * 238);
    EXPECT_GT (moved, 2000);
}

TEST (DisplayFrameRendering, ProbesWhereOnlyOneLayerDraws)
{
    {
        SCOPED_TRACE ("the flag's knob at (X, B) is drawn last");
        FrameRig rig ({}, 0.5f);
        const auto image = rig.renderLive();
        // The flag's x at the default is 137, and 219 is the last row inside the plot, which ends
        // at 220.
        EXPECT_EQ (image.getPixelAt (137, 219), juce::Colour (0xFFFF6F86));
    }

    FrameRig empty ({ { "amount", 0.0f } }, 0.5f);
    const auto image = empty.renderLive();
    const auto v = empty.values();

    {
        SCOPED_TRACE ("the 1 kHz grid line, faint ink on its own pixel column");
        // At the card size the 1 kHz x lands on column 212. That column shows 8% ink, while two
        // columns over stays pure white.
        const auto column = wholePixel (frequencyToX (v.plot, 1000.0));
        ASSERT_EQ (column, 212);
        EXPECT_LE (channelDistance (image.getPixelAt (column, 40), onWhite (ink, 0.08f)), 3);
        EXPECT_EQ (image.getPixelAt (column + 2, 40), juce::Colours::white);
    }

    {
        SCOPED_TRACE ("the empty chain's notice, centred in the upper seven tenths of the plot");
        const auto textInk = onWhite (ink, 0.55f);
        // 22 + 69 is the middle of the upper 0.7 of the 198-high plot (138.6 / 2 = 69.3), less 9
        // for half the 18-pixel box. Thirty pixels higher, no text pixel within tolerance 8 may
        // appear.
        const juce::Rectangle<int> line (30, 22 + 69 - 9, 322, 18);
        EXPECT_GT (controltest::countPixelsNear (image, line, textInk, 8), 40);
        EXPECT_EQ (controltest::countPixelsNear (image, line.withY (line.getY() - 30), textInk, 8), 0);
    }
}

TEST (DisplayFrameRendering, FeedbackRingsDrawOnlyInTheirAnnulus)
{
    // The same reversed spin with and without rings: every pixel that differs belongs to a ring.
    FrameRig without ({ { "feedback", -0.3f } }, 1.0f);
    // Both feedback values are negative, so both spins reverse, and only -50 is past the ring
    // threshold.
    FrameRig with ({ { "feedback", -50.0f } }, 1.0f);
    const auto a = without.renderLive();
    const auto b = with.renderLive();

    const auto sw = with.values().swirl;
    // The annulus runs from 1.2 to 2.05 radii, widened by 3 pixels on each side for antialiasing.
    const auto inner = 1.2f * sw.radius - 3.0f;
    const auto outer = 2.05f * sw.radius + 3.0f;

    auto inside = 0;
    auto outside = 0;

    for (int y = 0; y < 238; ++y)
        for (int x = 0; x < 388; ++x)
            if (a.getPixelAt (x, y) != b.getPixelAt (x, y))
            {
                // Distances are measured from pixel centres.
                const auto d = juce::Point<float> ((float) x + 0.5f, (float) y + 0.5f).getDistanceFrom (sw.centre);
                ++(d >= inner && d <= outer ? inside : outside);
            }

    EXPECT_GT (inside, 500);
    EXPECT_EQ (outside, 0);
}

// The display paints its frames the fast way; every pixel must be the one the frame's layers
// give when drawn as written, whatever the settings, the clock (before zero too) and the scale.
TEST (DisplayFrameRendering, FastDrawingChangesNoPixel)
{
    struct Case
    {
        const char* name;
        std::initializer_list<Setting> settings;
        bool loud = false;
    };

    const Case cases[]{
        { "defaults", {} },
        { "heaviest, loud",
          { { "range", 1.0f, true },
            { "amount", 1.0f },
            { "width", 10.0f },
            { "spread", 100.0f },
            { "feedback", 80.0f },
            { "pinch", 1.0f } },
          true },
        { "band with feedback and spread",
          { { "amount", 0.8f }, { "width", 0.5f }, { "feedback", -50.0f }, { "spread", 60.0f } } },
        { "band at half mix, reversed",
          { { "amount", 0.6f }, { "width", 3.0f }, { "mix", 50.0f }, { "feedback", -80.0f }, { "spread", 30.0f } } },
        { "amount 0, loud", { { "amount", 0.0f }, { "spread", 100.0f }, { "feedback", 50.0f } }, true },
        { "a wide band at the low end", { { "frequency", 0.0f }, { "width", 10.0f }, { "amount", 0.8f } } },
        { "a small swirl at the top end, dry", { { "frequency", 1.0f }, { "amount", 0.05f }, { "mix", 0.0f } } },
        { "full pinch, full spread", { { "pinch", 1.0f }, { "spread", 100.0f } } },
    };

    const float clocks[]{ -1.3f, 0.0f, 2.7f, 11.45f };
    const float scales[]{ 1.0f, 1.5f, 2.0f };

    for (const auto& c : cases)
    {
        // One rig per case, and both drawings at every clock and scale reuse it.
        FrameRig rig (c.settings);

        if (c.loud)
            rig.playTone();

        for (const auto clock : clocks)
            for (const auto scale : scales)
            {
                SCOPED_TRACE (juce::String (c.name) + " at clock " + juce::String (clock) + ", scale "
                              + juce::String (scale));

                const auto render = [&] (FrameDrawing drawing)
                {
                    // Set before each drawing so asWritten and fast read the same clock whatever
                    // the previous render left.
                    rig.art.clock = clock;
                    // The image is at device size, and the transform scales the 388 x 238 layout
                    // onto it.
                    const auto w = juce::roundToInt (388.0f * scale);
                    const auto h = juce::roundToInt (238.0f * scale);
                    return controltest::renderInto (w, h,
                                                    [&] (juce::Graphics& g)
                                                    {
                                                        g.fillAll (juce::Colours::white);
                                                        g.addTransform (juce::AffineTransform::scale (scale));
                                                        paintFrame (g, rig.art, drawing);
                                                    });
                };

                const auto asWritten = render (FrameDrawing::asWritten);
                const auto fast = render (FrameDrawing::fast);
                EXPECT_EQ (differingPixels (asWritten, fast), 0);
            }
    }
}

// The swirl groups are drawn by the display's workers in slices and blended in their turn; how
// many workers there are, whether the display sits at an offset in a card scaled between pixels
// with a clip of several rectangles, and whether the target has an alpha channel (a window's
// often has none) must not change a pixel.
TEST (DisplayFrameThreads, AnyNumberOfWorkersOnAnyTargetDrawsTheSamePixels)
{
    struct Target
    {
        const char* name;
        juce::Image::PixelFormat format;
        float scale;
        juce::Point<int> origin;
    };

    const Target targets[]{ { "the bare display at twice the scale", juce::Image::ARGB, 2.0f, {} },
                            { "inside a card at 1.5, opaque target", juce::Image::RGB, 1.5f, { 27, 41 } } };

    struct Case
    {
        const char* name;
        std::initializer_list<Setting> settings;
    };

    const Case cases[]{
        { "heaviest",
          { { "range", 1.0f, true },
            { "amount", 1.0f },
            { "width", 10.0f },
            { "spread", 100.0f },
            { "feedback", 80.0f },
            { "pinch", 1.0f } } },
        { "band at half mix, reversed",
          { { "amount", 0.6f }, { "width", 3.0f }, { "mix", 50.0f }, { "feedback", -80.0f }, { "spread", 30.0f } } },
    };

    for (const auto& c : cases)
    {
        // Clock pinned at 3.2, and the tone gives each case a spectrum to draw.
        FrameRig rig (c.settings, 3.2f);
        rig.playTone();

        for (const auto& target : targets)
        {
            const auto render = [&] (FrameDrawing drawing)
            {
                juce::Image image (target.format, juce::roundToInt (460.0f * target.scale),
                                   juce::roundToInt (320.0f * target.scale), true);
                juce::Graphics g (image);
                g.fillAll (juce::Colours::white);
                g.addTransform (juce::AffineTransform::scale (target.scale));
                g.setOrigin (target.origin);
                // Clipping to the display's bounds and then cutting a 40 x 30 notch leaves a clip
                // made of several rectangles.
                g.reduceClipRegion (rig.art.getLocalBounds());
                g.excludeClipRegion ({ 150, 0, 40, 30 });
                paintFrame (g, rig.art, drawing);
                return image;
            };

            // The reference image is rendered once per target and compared against every worker
            // count.
            const auto asWritten = render (FrameDrawing::asWritten);

            for (const auto numThreads : { 0, 1, 2, 7 })
            {
                SCOPED_TRACE (testing::Message() << c.name << ", " << target.name << ", " << numThreads << " worker(s)");
                // Replaces the display's workers before each fast render, including with zero
                // threads.
                rig.art.workers = std::make_unique<FrameWorkers> (numThreads);
                EXPECT_EQ (differingPixels (asWritten, render (FrameDrawing::fast)), 0);
            }
        }
    }
}

// The halftone is kept without an alpha channel when every pixel of it is opaque, which makes
// its blit a copy. Whether the blit is a plain copy or resampled (the display's origin between
// device pixels), the screen must show what the halftone kept with its alpha channel gives.
TEST (DisplayFrameRendering, AnOpaqueHalftoneKeptWithoutAlphaPaintsTheSame)
{
    struct Case
    {
        float scale;
        juce::Point<float> origin;
    };

    // The fractional origins put the display between device pixels, so the halftone blit is
    // resampled instead of copied.
    const Case cases[]{ { 1.0f, {} }, { 1.5f, {} }, { 2.0f, {} }, { 1.0f, { 0.3f, 0.6f } }, { 2.0f, { 5.7f, 0.45f } } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.scale) + " at " + c.origin.toString());
        FrameRig rig;

        const auto paint = [&]
        {
            // The clock is fixed on each paint, so the two paints differ only in the cache's
            // format.
            rig.art.clock = 1.5f;
            return controltest::renderInto (juce::roundToInt (400.0f * c.scale), juce::roundToInt (250.0f * c.scale),
                                            [&] (juce::Graphics& g)
                                            {
                                                g.addTransform (
                                                    juce::AffineTransform::translation (c.origin).scaled (c.scale));
                                                rig.art.paint (g);
                                            });
        };

        const auto withoutAlpha = paint();
        // The first paint built the cache without alpha, because every halftone pixel is opaque.
        ASSERT_EQ (rig.art.backgroundCache.getFormat(), juce::Image::RGB);

        // Converting keeps the size, so the next paint keeps this ARGB cache instead of rebuilding
        // it, as the format check after it confirms.
        rig.art.backgroundCache = rig.art.backgroundCache.convertedToFormat (juce::Image::ARGB);
        const auto withAlpha = paint();
        ASSERT_EQ (rig.art.backgroundCache.getFormat(), juce::Image::ARGB);

        EXPECT_EQ (differingPixels (withoutAlpha, withAlpha), 0);
    }
}
