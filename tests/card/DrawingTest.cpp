/*
 * Tests the drawing helpers in card/Drawing.h by rendering into images or by walking paths: the
 * gill and rounded fonts, crescent shading, the holo gradient and wobble. renderInto and
 * countInkedPixels give the images, inkOfText measures how much a font really draws, innerStopAt
 * finds a gradient stop by position, and statsOf counts a path's elements. The font checks accept
 * several families, because which faces exist depends on the fonts installed on the machine.
 */
#include "Rendering.h"

#include "card/Drawing.h"

#include <gtest/gtest.h>

using namespace controltest;

namespace
{
    // Any of these families counts as a correct result from the gill helper.
    const juce::StringArray gillFamilies { "Gill Sans", "Gill Sans MT", "Gillius ADF", "Gillius ADF No2" };

    bool gillIsInstalled() { return juce::Font::findAllTypefaceNames().contains ("Gill Sans"); }

    // Draws the text in black, centred in a 200 x 60 image, and counts the inked pixels. A face
    // that draws nothing visible gives a low count, and a heavier weight gives a higher one.
    int inkOfText (const juce::Font& font, const juce::String& text)
    {
        const auto image = renderInto (200, 60, [&] (juce::Graphics& g)
        {
            g.setColour (juce::Colours::black);
            g.setFont (font);
            g.drawText (text, juce::Rectangle<float> (0.0f, 0.0f, 200.0f, 60.0f), juce::Justification::centred, false);
        });

        return countInkedPixels (image, image.getBounds());
    }

    /** Index of the stop nearest to a position, skipping the two ends. */
    int innerStopAt (const juce::ColourGradient& gradient, double position)
    {
        // The search starts at index 1 and stops before the last index, so neither end stop is
        // ever chosen. With fewer than three stops the loop never runs and the result is -1.
        int best = -1;

        for (int i = 1; i < gradient.getNumColours() - 1; ++i)
            if (best < 0 || std::abs (gradient.getColourPosition (i) - position) < std::abs (gradient.getColourPosition (best) - position))
                best = i;

        return best;
    }

    struct PathStats
    {
        int subPaths = 0, lines = 0, closes = 0;
        std::vector<juce::Point<float>> points;
    };

    // Counts sub-path starts, straight segments and closes, and records the end point of each
    // start and line. Any curve element fails the test instead.
    PathStats statsOf (const juce::Path& path)
    {
        PathStats stats;

        for (juce::Path::Iterator it (path); it.next();)
        {
            switch (it.elementType)
            {
                case juce::Path::Iterator::startNewSubPath: ++stats.subPaths; stats.points.push_back ({ it.x1, it.y1 }); break;
                case juce::Path::Iterator::lineTo:          ++stats.lines;    stats.points.push_back ({ it.x1, it.y1 }); break;
                case juce::Path::Iterator::closePath:       ++stats.closes; break;
                case juce::Path::Iterator::quadraticTo:
                case juce::Path::Iterator::cubicTo:
                    ADD_FAILURE() << "a wobbled path holds straight lines only";
                    break;
            }
        }

        return stats;
    }
}

//==============================================================================
TEST (Fonts, GillGivesTheRequestedHeightInAVisibleFaceForEveryCardStyle)
{
    // Each style the card uses must come back at height 19, in an accepted family, italic exactly
    // when the requested name contains Italic, and with more than 100 inked pixels for the sample
    // text.
    for (auto* style : { "Regular", "Italic", "SemiBold", "SemiBold Italic", "Bold", "Bold Italic" })
    {
        SCOPED_TRACE (style);
        const auto font = cardui::gill (19.0f, style);

        EXPECT_FLOAT_EQ (font.getHeight(), 19.0f);
        EXPECT_TRUE (gillFamilies.contains (font.getTypefaceName())) << font.getTypefaceName();
        EXPECT_EQ (font.getTypefaceStyle().containsIgnoreCase ("italic"), juce::String (style).contains ("Italic"));
        EXPECT_GT (inkOfText (font, "Amount 128"), 100);
    }
}

TEST (Fonts, StandInMapsSemiBoldToTheNearestHeavierStyle)
{
    const auto font = cardui::gill (19.0f, "SemiBold");

    // With the Gill Sans family installed, SemiBold is kept as asked. Without it, the helper is
    // expected to map SemiBold to Bold.
    if (gillIsInstalled())
        EXPECT_EQ (font.getTypefaceStyle(), "SemiBold");
    else
        EXPECT_EQ (font.getTypefaceStyle(), "Bold");

    // Heavier than the regular face, or the card's hierarchy of titles flattens out.
    EXPECT_GT (inkOfText (font, "Frequency"), inkOfText (cardui::gill (19.0f, "Regular"), "Frequency"));
}

TEST (Fonts, RoundedGivesTheRequestedHeightAndVisibleNumerals)
{
    const auto font = cardui::rounded (13.0f);

    EXPECT_FLOAT_EQ (font.getHeight(), 13.0f);
    EXPECT_TRUE (juce::StringArray ({ "Arial Rounded MT Bold", "Comfortaa" }).contains (font.getTypefaceName()))
        << font.getTypefaceName();
    // A string of signs and digits checks that the numerals draw visibly, not only letters. 50
    // pixels is a floor, not an exact count.
    EXPECT_GT (inkOfText (font, "-20 -10 0 3"), 50);
}

//==============================================================================
TEST (Crescent, ShadesOnlyTheBandInsideTheShapeThatTheShiftedCopyLeavesOpen)
{
    juce::Path circle;
    circle.addEllipse (10.0f, 10.0f, 20.0f, 20.0f);

    // The circle is 20 units across and centred at (20, 20). Shifting the copy 4 units down leaves
    // only the band along the top rim open, from y = 10 to about y = 14.
    const auto image = renderInto (40, 40, [&] (juce::Graphics& g)
    {
        cardui::crescent (g, circle, 0.0f, 4.0f, juce::FillType (juce::Colours::red));
    });

    EXPECT_EQ (image.getPixelAt (20, 11), juce::Colours::red);     // top rim
    EXPECT_EQ (image.getPixelAt (20, 20).getAlpha(), 0);           // covered by the shifted copy
    EXPECT_EQ (image.getPixelAt (20, 28).getAlpha(), 0);           // bottom: the copy covers it
    EXPECT_EQ (image.getPixelAt (20, 8).getAlpha(), 0);            // outside the shape
    EXPECT_EQ (image.getPixelAt (3, 3).getAlpha(), 0);             // the 40-unit margin stays clipped
}

TEST (Crescent, LeavesClipAndFillAsTheyWereAndDrawsNothingWithoutAShift)
{
    juce::Path circle;
    circle.addEllipse (10.0f, 10.0f, 20.0f, 20.0f);

    juce::Rectangle<int> clipBefore, clipAfter;

    const auto image = renderInto (40, 40, [&] (juce::Graphics& g)
    {
        g.setColour (juce::Colours::blue);
        clipBefore = g.getClipBounds();

        cardui::crescent (g, circle, 0.0f, 0.0f, juce::FillType (juce::Colours::red));
        // A zero shift covers the whole shape, so it draws nothing. The (-1.2, -1.2) copy moves up
        // and left, which leaves only the lower-right edge open. (26, 26) lies 8.5 units from the
        // centre but 10.2 from the shifted centre, so it is shaded. (20, 11) stays covered by the
        // copy.
        cardui::crescent (g, circle, -1.2f, -1.2f, juce::FillType (juce::Colours::red));

        clipAfter = g.getClipBounds();
        // The clip is recorded before and after, and this square is filled last. A crescent that
        // left a reduced clip or a changed colour behind would show up here.
        g.fillRect (0, 0, 4, 4);
    });

    EXPECT_EQ (clipBefore, clipAfter);
    EXPECT_EQ (image.getPixelAt (1, 1), juce::Colours::blue);
    EXPECT_EQ (image.getPixelAt (20, 11).getAlpha(), 0);           // no shift up there: nothing at the top
    EXPECT_GT (image.getPixelAt (26, 26).getAlpha(), 0);           // (-1.2, -1.2) shades the lower right
}

//==============================================================================
TEST (Holo, PlainGradientRunsTenStopsFromCyanToVioletBetweenVioletEnds)
{
    // The arguments are start, end, alpha, striped flag and phase. At phase 0 the ten inner stops
    // sit at 0.01 and then at 0.1 to 0.9 in tenths, with one extra stop at each end.
    const auto gradient = cardui::holo ({ 0.0f, 0.0f }, { 100.0f, 0.0f }, 0.6f, false, 0.0f);

    ASSERT_EQ (gradient.getNumColours(), 12);
    EXPECT_FALSE (gradient.isRadial);
    EXPECT_EQ (gradient.point1, juce::Point<float> (0.0f, 0.0f));
    EXPECT_EQ (gradient.point2, juce::Point<float> (100.0f, 0.0f));

    const auto violet = juce::Colour (0xFFB48CFF), cyan = juce::Colour (0xFF7FE9FF);
    EXPECT_EQ (gradient.getColour (0), violet.withAlpha (0.6f));
    EXPECT_EQ (gradient.getColour (11), violet.withAlpha (0.6f));

    const double positions[] { 0.01, 0.1, 0.2, 0.3, 0.4, 0.5, 0.6, 0.7, 0.8, 0.9 };
    for (int i = 0; i < 10; ++i)
        EXPECT_NEAR (gradient.getColourPosition (i + 1), positions[i], 1.0e-9) << i;

    // The inner stops begin at cyan and finish at violet, the same colour as both ends.
    EXPECT_EQ (gradient.getColour (1), cyan.withAlpha (0.6f));
    EXPECT_EQ (gradient.getColour (10), violet.withAlpha (0.6f));
}

TEST (Holo, StripedGradientClearsTheEndsAndEveryOddStop)
{
    const auto gradient = cardui::holo ({ 0.0f, 0.0f }, { 0.0f, 50.0f }, 0.85f, true, 0.0f);

    ASSERT_EQ (gradient.getNumColours(), 12);
    EXPECT_EQ (gradient.getColour (0).getAlpha(), 0);
    EXPECT_EQ (gradient.getColour (11).getAlpha(), 0);

    // With stripes, the stops near 0.1, 0.3, 0.5, 0.7 and 0.9 are clear, and those near 0.01, 0.2,
    // 0.4, 0.6 and 0.8 keep the alpha. Alphas are compared as 8-bit values, so 0.85 rounds the
    // same way on both sides.
    for (const auto clear : { 0.1, 0.3, 0.5, 0.7, 0.9 })
        EXPECT_EQ (gradient.getColour (innerStopAt (gradient, clear)).getAlpha(), 0) << clear;

    for (const auto lit : { 0.01, 0.2, 0.4, 0.6, 0.8 })
        EXPECT_EQ (gradient.getColour (innerStopAt (gradient, lit)).getAlpha(), juce::Colours::black.withAlpha (0.85f).getAlpha()) << lit;
}

TEST (Holo, PhaseMovesTheStopsTogetherAndWrapsThem)
{
    const juce::Colour hues[] { juce::Colour (0xFFB48CFF), juce::Colour (0xFF7FE9FF), juce::Colour (0xFF8DFFC8),
                                juce::Colour (0xFFFFE07A), juce::Colour (0xFFFF8FD8) };

    // Stop k is expected at k/10 plus the phase, wrapped past 1, with the hue at index (k + 1) mod
    // 5. At phase 0.35, stop 6 lands at 0.95 and stop 7 wraps to 0.05. At phase 0.995, stop 1
    // wraps to 0.095, and stop 0 is expected at 0.99 rather than 0.995.
    struct Case { float phase; double position; int stop; };
    const Case cases[] { { 0.35f, 0.35, 0 }, { 0.35f, 0.95, 6 }, { 0.35f, 0.05, 7 },
                         { 0.995f, 0.99, 0 }, { 0.995f, 0.095, 1 } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.phase) + " stop " + juce::String (c.stop));
        const auto gradient = cardui::holo ({}, { 10.0f, 10.0f }, 1.0f, false, c.phase);
        const auto index = innerStopAt (gradient, c.position);

        EXPECT_NEAR (gradient.getColourPosition (index), c.position, 1.0e-6);
        EXPECT_EQ (gradient.getColour (index), hues[(c.stop + 1) % 5]);
    }
}

//==============================================================================
TEST (Wobble, WithoutAmplitudeFollowsTheOutlineInFourUnitSteps)
{
    juce::Path line;
    line.startNewSubPath (0.0f, 5.0f);
    line.lineTo (40.0f, 5.0f);

    // The third argument is the phase. With zero amplitude, a 40-unit line becomes ten 4-unit
    // steps, every point stays on y = 5, and the last point stays at x = 40.
    const auto stats = statsOf (cardui::wobble (line, 0.0f, 1.3f));

    EXPECT_EQ (stats.subPaths, 1);
    EXPECT_EQ (stats.lines, 10);

    for (auto p : stats.points)
        EXPECT_NEAR (p.y, 5.0f, 1.0e-4f);

    EXPECT_NEAR (stats.points.back().x, 40.0f, 1.0e-4f);
}

TEST (Wobble, PushesPointsSidewaysByAtMostTheAmplitudeAndKeepsSubPathsClosed)
{
    juce::Path shapes;
    shapes.addRectangle (10.0f, 10.0f, 60.0f, 30.0f);
    shapes.addEllipse (100.0f, 10.0f, 40.0f, 40.0f);

    const auto amplitude = 1.5f;
    const auto wobbled = cardui::wobble (shapes, amplitude, 0.7f);
    const auto stats = statsOf (wobbled);

    EXPECT_EQ (stats.subPaths, 2);
    EXPECT_EQ (stats.closes, 2);

    float largestOffset = 0.0f;

    for (auto p : stats.points)
    {
        // A point's offset is its distance from the outline it came from. For the rectangle that
        // is the distance to the nearest of its four edge lines; for the circle, centred at (120,
        // 30) with radius 20, it is the distance to the circle.
        const auto inRectangle = p.x < 90.0f;
        const auto offset = inRectangle
            ? juce::jmin (std::abs (p.x - 10.0f), std::abs (p.x - 70.0f), std::abs (p.y - 10.0f), std::abs (p.y - 40.0f))
            : std::abs (p.getDistanceFrom ({ 120.0f, 30.0f }) - 20.0f);

        EXPECT_LE (offset, amplitude + 0.05f);
        largestOffset = juce::jmax (largestOffset, offset);
    }

    EXPECT_GT (largestOffset, 0.3f * amplitude); // it does wobble

    // The phase moves the wobble, so two strokes of one outline differ.
    EXPECT_FALSE (wobbled == cardui::wobble (shapes, amplitude, 2.0f));
}
