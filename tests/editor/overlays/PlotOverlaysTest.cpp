/*
 * Tests the delay plot's geometry and its drawing layers. The geometry covers the frame built from
 * the display bounds, the logarithmic frequency axis, the delay axis and pixel rounding. The
 * layers are the silhouette, the grid, the curve, the band fill and edges, and the frequency flag.
 * Each layer is drawn onto a white image the size of the display on the card. Pixels are then
 * compared against the paper, or against a translucent colour composited over it, within a small
 * distance per channel.
 */
#include "editor/display/plot/PlotOverlays.h"
#include "card/Rendering.h"
#include "engine/PluginProcessor.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>

using namespace editorui;
using controltest::channelDistance;

namespace
{
    // The display at its size on the card: the plot is (30, 22, 322, 198).
    const juce::Rectangle<int> cardDisplay (0, 0, 388, 238);

    const juce::Colour paper = juce::Colours::white;
    const juce::Colour ink (displayInk);
    const juce::Colour flagPink (0xFFFF6F86);

    // n is the frequency parameter's normalised value, which places the flag.
    PlotFrame frameAt (float n = 1.0f / 3.0f, ChainSettings chain = {})
    {
        return makePlotFrame (cardDisplay, std::move (chain), n, 0.0f);
    }

    /** A band frame whose edges sit at the given x positions. */
    PlotFrame bandFrame (float xLow, float xHigh)
    {
        auto frame = frameAt();
        // The 200 to 210 Hz band is there only to make this a band frame; the edge positions come
        // straight from xLow and xHigh.
        frame.bandMode = true;
        frame.chain.bandLow = 200.0;
        frame.chain.bandHigh = 210.0;
        frame.xLow = xLow;
        frame.xHigh = xHigh;
        return frame;
    }

    juce::Image render (const std::function<void (juce::Graphics&)>& layer)
    {
        return controltest::renderInto (cardDisplay.getWidth(), cardDisplay.getHeight(),
                                        [&] (juce::Graphics& g)
                                        {
                                            g.fillAll (paper);
                                            layer (g);
                                        });
    }

    // The colour that a translucent colour leaves when it is drawn over the paper.
    juce::Colour on (juce::Colour colour) { return paper.overlaidWith (colour); }

    // Up to 3 per channel absorbs antialiasing and rounding in compositing.
    bool near (juce::Colour actual, juce::Colour expected) { return channelDistance (actual, expected) <= 3; }

    int changedPixels (const juce::Image& image)
    {
        // A tolerance of 0 means that only exact paper counts as unchanged.
        return image.getWidth() * image.getHeight() - controltest::countPixelsNear (image, image.getBounds(), paper, 0);
    }
} // namespace

//==============================================================================
TEST (PlotAxes, FrameFromTheLocalBounds)
{
    // n = 0.5 puts the flag in the middle of the plot: 30 + 322 / 2 = 191.
    const auto frame = frameAt (0.5f);
    EXPECT_EQ (frame.left, 30.0f);
    EXPECT_EQ (frame.top, 22.0f);
    EXPECT_EQ (frame.width, 322.0f);
    EXPECT_EQ (frame.height, 198.0f);
    EXPECT_EQ (frame.right(), 352.0f);
    EXPECT_EQ (frame.bottom(), 220.0f);
    EXPECT_EQ (frame.flagX, 191.0f);
    EXPECT_FALSE (frame.bandMode);

    ChainSettings band;
    band.stages = 2;
    band.bandLow = 20.0;
    band.bandHigh = 20000.0;
    band.stageList.resize (2);
    // Bounds offset by (10, 5) move left from 30 to 40 and bottom from 220 to 225. A non-empty
    // stage list makes this a band frame, whose 20 Hz and 20 kHz edges fall on the plot's two
    // sides.
    const auto shifted = makePlotFrame ({ 10, 5, 388, 238 }, band, 0.0f, 0.0f);
    EXPECT_EQ (shifted.left, 40.0f);
    EXPECT_EQ (shifted.bottom(), 225.0f);
    EXPECT_TRUE (shifted.bandMode);
    EXPECT_FLOAT_EQ (shifted.xLow, shifted.left);
    EXPECT_FLOAT_EQ (shifted.xHigh, shifted.right());
}

TEST (PlotAxes, FrequencyRunsLogarithmicallyAcrossTheWidth)
{
    const auto frame = frameAt();
    const struct
    {
        double hz;
        float share;
    } cases[] = { { 20.0, 0.0f }, { 100.0, 0.233f }, { 1000.0, 0.566f }, { 10000.0, 0.900f }, { 20000.0, 1.0f } };

    // Each share is log10(hz / 20) / 3, so 100 Hz gives log10(5) / 3 = 0.233.
    for (const auto& c : cases)
        EXPECT_NEAR ((frequencyToX (frame, c.hz) - frame.left) / frame.width, c.share, 0.0005f) << c.hz << " Hz";

    // The flag stands where the axis puts the frequency it sets.
    const auto flag = frameAt (0.25f);
    // n = 0.25 corresponds to 20 * 1000^0.25, about 112.5 Hz.
    EXPECT_NEAR (flag.flagX, frequencyToX (flag, 20.0 * std::pow (1000.0, 0.25)), 1e-3f);
}

TEST (PlotAxes, DelayRunsFromTheBottomAtZeroToTheTopAtSixteenSeconds)
{
    const auto frame = frameAt();
    const auto b = frame.bottom();
    const auto h = frame.height;

    const struct
    {
        double ms;
        float y;
    } cases[] = {
        { 0.0, b },
        { -5.0, b },
        { std::nan (""), b },
        { 1.0, b - h * 0.0716031f },
        { 1000.0, b - h * 0.7136844f },
        { 16000.0, frame.top },
        { 1.0e9, frame.top },
        { HUGE_VAL, frame.top },
    };

    // Zero, negative and NaN delays all sit on the bottom; anything from 16 s up, infinity
    // included, sits on the top.
    for (const auto& c : cases)
        EXPECT_NEAR (delayToY (frame, c.ms), c.y, 1e-3f) << c.ms << " ms";
}

TEST (PlotAxes, WholePixelsRoundHalvesToEven)
{
    const std::array<std::pair<float, int>, 5> cases{
        { { 2.5f, 2 }, { 3.5f, 4 }, { 2.49f, 2 }, { 2.51f, 3 }, { -0.5f, 0 } }
    };

    // Exact halves go to the even integer: 2.5 gives 2, 3.5 gives 4 and -0.5 gives 0.
    for (const auto& [position, pixel] : cases)
        EXPECT_EQ (wholePixel (position), pixel) << position;
}

//==============================================================================
TEST (PlotLayers, SilhouetteOnlyForAHeightAboveOnePercent)
{
    const auto frame = frameAt();
    std::array<float, 160> heights{};
    heights.fill (0.01f);
    // Heights of exactly 0.01 draw nothing, so the threshold is strictly above one percent.
    EXPECT_EQ (changedPixels (render ([&] (juce::Graphics& g) { drawSilhouette (g, frame, heights.data()); })), 0);

    // A plateau over bins 70 to 90, reaching 0.42 of the plot's height each side of its middle.
    std::fill (heights.begin() + 70, heights.begin() + 91, 1.0f);
    const auto image = render ([&] (juce::Graphics& g) { drawSilhouette (g, frame, heights.data()); });
    // Bin 80 of 160 lies at left + width * 80 / 159, because the bins span 159 intervals across
    // the width.
    const auto x = juce::roundToInt (frame.left + frame.width * 80.0f / 159.0f);
    const auto middle = juce::roundToInt (frame.top + 0.5f * frame.height);
    const auto reach = juce::roundToInt (0.42f * frame.height);
    const auto tint = on (juce::Colour (0x243D8CCD));

    // The tint reaches to within 2 pixels of the plateau's reach, there is paper 2 pixels beyond
    // it, and 60 pixels to the right lies outside the plateau.
    EXPECT_TRUE (near (image.getPixelAt (x, middle), tint));
    EXPECT_TRUE (near (image.getPixelAt (x, middle - reach + 2), tint));
    EXPECT_TRUE (near (image.getPixelAt (x, middle + reach - 2), tint));
    EXPECT_EQ (image.getPixelAt (x, middle - reach - 2), paper);
    EXPECT_EQ (image.getPixelAt (x + 60, middle - 10), paper);
}

TEST (PlotLayers, GridLinesInFaintInkWithLabelsOutsideThePlot)
{
    const auto frame = frameAt();
    const auto image = render ([&] (juce::Graphics& g) { drawGrids (g, frame); });
    const auto faint = on (ink.withAlpha (0.08f));

    // The 1 kHz grid line is one pixel wide: the pixel beside it is paper.
    const auto x1k = wholePixel (frequencyToX (frame, 1000.0));
    EXPECT_TRUE (near (image.getPixelAt (x1k, 60), faint));
    EXPECT_EQ (image.getPixelAt (x1k + 1, 60), paper);

    const auto y10 = wholePixel (delayToY (frame, 10.0));
    EXPECT_TRUE (near (image.getPixelAt (200, y10), faint));
    EXPECT_EQ (image.getPixelAt (200, y10 - 1), paper);

    // "1k" under the plot, "10ms" right of it.
    const auto darkIn = [&] (juce::Rectangle<int> area)
    { return area.getWidth() * area.getHeight() - controltest::countPixelsNear (image, area, paper, 60); };
    // darkIn counts pixels more than 60 away from paper, which finds the label text.
    EXPECT_GT (darkIn ({ x1k - 15, (int) frame.bottom() + 2, 30, 10 }), 0);
    EXPECT_GT (darkIn ({ (int) frame.right() + 3, y10 - 5, 28, 10 }), 0);
}

TEST (PlotLayers, CurveOfAnEmptyChainLiesAlongTheBottom)
{
    const auto frame = frameAt();
    const auto image = render ([&] (juce::Graphics& g) { drawDelayCurve (g, frame); });
    const auto bottom = (int) frame.bottom();

    for (const int x : { 40, 191, 340 })
    {
        // An empty chain has zero delay, so the curve lies along the bottom and nothing is drawn 6
        // pixels above it.
        EXPECT_TRUE (near (image.getPixelAt (x, bottom), ink)) << x;
        EXPECT_EQ (image.getPixelAt (x, bottom - 6), paper) << x;
    }
}

TEST (PlotLayers, CurvePeaksAtTheChainsDelay)
{
    ChainSettings chain;
    // These are the settings expected in the "defaults at 48k" row.
    chain.stages = 16;
    chain.frequency = 200.0;
    chain.q = 0.5;
    chain.sampleRate = 48000.0;
    const auto frame = frameAt (1.0f / 3.0f, chain);
    const auto image = render ([&] (juce::Graphics& g) { drawDelayCurve (g, frame); });

    // 200 Hz is the curve's 61st point; the line's dark core is centred on its delay.
    const auto x = juce::roundToInt (frequencyToX (frame, 200.0));
    const auto expected = delayToY (frame, chainDelayMs (chain, makeStage (200.0, 0.5, 48000.0), 200.0));
    auto darkest = 0;
    // The darkest pixel in the column marks the line's core.
    for (int y = 1; y < image.getHeight(); ++y)
        if (image.getPixelAt (x, y).getBrightness() < image.getPixelAt (x, darkest).getBrightness())
            darkest = y;

    EXPECT_NEAR ((float) darkest, expected, 1.5f);
    // The peak must also sit well clear of the bottom, so a flat line at the bottom cannot pass.
    EXPECT_LT (expected, frame.bottom() - 60.0f);
}

//==============================================================================
TEST (PlotBand, NarrowBandStaysOnePixelWide)
{
    const struct
    {
        float xLow, xHigh, highEdge;
    } cases[] = { { 100.0f, 100.0f, 101.0f }, { 100.0f, 100.4f, 101.0f }, { 100.0f, 180.0f, 180.0f } };

    // A band narrower than one pixel gets its high edge at xLow + 1; a wider band keeps xHigh.
    for (const auto& c : cases)
        EXPECT_EQ (highEdgeX (bandFrame (c.xLow, c.xHigh)), c.highEdge) << c.xHigh;

    const auto frame = bandFrame (100.0f, 100.2f);
    const auto fill = render ([&] (juce::Graphics& g) { drawBandFill (g, frame); });
    // A band 0.2 pixels wide fills only the single column at x = 100.
    EXPECT_TRUE (near (fill.getPixelAt (100, 120), on (juce::Colour (0x22FFC94D))));
    EXPECT_EQ (fill.getPixelAt (99, 120), paper);
    EXPECT_EQ (fill.getPixelAt (101, 120), paper);

    const auto edges = render ([&] (juce::Graphics& g) { drawBandEdges (g, frame); });
    const auto edgeColour = on (juce::Colour (0xCCF0A91E));
    // Each edge line covers columns 100 and 101, and none of it is drawn 10 pixels below the top.
    EXPECT_TRUE (near (edges.getPixelAt (100, 200), edgeColour));
    EXPECT_TRUE (near (edges.getPixelAt (101, 200), edgeColour));
    EXPECT_EQ (edges.getPixelAt (102, 200), paper);
    EXPECT_EQ (edges.getPixelAt (100, (int) frame.top + 10), paper);
}

TEST (PlotBand, NothingOutsideBandMode)
{
    auto frame = bandFrame (100.0f, 200.0f);
    frame.bandMode = false;
    // Even with edges set, clearing bandMode leaves the image unchanged.
    EXPECT_EQ (changedPixels (render (
                   [&] (juce::Graphics& g)
                   {
                       drawBandFill (g, frame);
                       drawBandEdges (g, frame);
                   })),
               0);
}

TEST (PlotBand, EdgeTagsStayInsideThePlot)
{
    const auto frame = frameAt();
    const auto l = frame.left;
    const auto r = frame.right();
    // Text 30 wide gives a box 38 wide. A low tag ends 2 pixels left of its edge and a high tag
    // starts 2 pixels right of it; both are clamped between left and right - 38, at top + 18 and
    // 12 pixels high.
    constexpr float text = 30.0f; // box 38 wide

    const struct
    {
        float edgeX;
        bool left;
        float boxX;
    } cases[] = {
        { 150.0f, true, 150.0f - 38.0f - 2.0f },
        { 150.0f, false, 152.0f },
        { l + 3.0f, true, l },
        { l - 50.0f, true, l },
        { r - 2.0f, false, r - 38.0f },
        { r + 50.0f, false, r - 38.0f },
    };

    for (const auto& c : cases)
    {
        const auto box = edgeLabelBox (frame, text, c.edgeX, c.left);
        EXPECT_EQ (box, juce::Rectangle<float> (c.boxX, frame.top + 18.0f, 38.0f, 12.0f))
            << c.edgeX << (c.left ? " low" : " high");
    }
}

//==============================================================================
TEST (PlotFlag, TurnsLeftOnlyPastSixtyFourPixelsFromTheRightEdge)
{
    TarvenceAudioProcessor processor;
    // drawFrequencyFlag reads this parameter, so its value is set to match each x below.
    auto& frequency = *processor.apvts.getParameter ("frequency");

    const auto plot = frameAt();
    const struct
    {
        float x;
        bool left;
    } cases[] = {
        { plot.left, false },
        { plot.right() - 64.0f, false },
        { plot.right() - 63.5f, true },
        { plot.right(), true },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.x);
        const auto n = (c.x - plot.left) / plot.width;
        frequency.setValueNotifyingHost (n);
        auto frame = frameAt (n);
        // flagX is overwritten with the exact x so that rounding in makePlotFrame cannot move it
        // off the threshold.
        frame.flagX = c.x;

        EXPECT_EQ (flagTurnsLeft (frame), c.left);
        // A right-hand tag starts 20 pixels past the pole; a left-hand tag with 40-wide text
        // starts 70 pixels before it.
        EXPECT_FLOAT_EQ (flagTagBox (frame, 40.0f).getX(), c.left ? frame.flagX - 70.0f : frame.flagX + 20.0f);

        const auto image = render ([&] (juce::Graphics& g) { drawFrequencyFlag (g, frame, frequency); });
        const auto x = juce::roundToInt (frame.flagX);
        const auto side = c.left ? -1 : 1;
        const auto clothY = (int) frame.top + 7;

        // The cloth shows 6 pixels out on the side the flag turns to and leaves paper on the other
        // side, while the pole runs down to the bottom.
        EXPECT_TRUE (near (image.getPixelAt (x + 6 * side, clothY), flagPink));
        EXPECT_EQ (image.getPixelAt (x - 6 * side, clothY), paper);
        EXPECT_TRUE (near (image.getPixelAt (x, (int) frame.bottom()), flagPink));
    }
}
