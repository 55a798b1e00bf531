/*
 * Tests VuView's geometry, scale angles, captions, ink colour, painted pixels and static-layer
 * cache. The Meter fixture points the view's providers at its own fields, so a test changes level,
 * mode or lamp and renders again. Pixel checks sample points found with along() from the
 * geometry's pivot. They look for the red needle and numbers, or for face colours within a
 * tolerance.
 */
#include "card/CardSpec.h"
#include "card/meter/VuView.h"
#include "card/SurfaceTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
    using cardui::VuView;

    // Compares red, green and blue only, each within the tolerance inclusive; alpha is ignored.
    bool near (juce::Colour actual, juce::uint32 expected, int tolerance = 3)
    {
        const juce::Colour e (expected);
        return std::abs (actual.getRed() - e.getRed()) <= tolerance
            && std::abs (actual.getGreen() - e.getGreen()) <= tolerance
            && std::abs (actual.getBlue() - e.getBlue()) <= tolerance;
    }

    bool isReddish (juce::Colour c)
    {
        return c.getRed() > 180 && c.getGreen() < 110 && c.getBlue() < 110;
    }

    /** A meter of the card's picture size with providers the test can steer. */
    struct Meter
    {
        // The providers capture this, so a copied Meter would still read the original's fields;
        // each test builds its own in place.
        Meter()
        {
            view.level = [this] { return level; };
            view.mode = [this] { return mode; };
            view.on = [this] { return on; };
            // 388 by 238 is the card's picture size, which the geometry expectations below assume.
            view.setBounds (0, 0, 388, 238);
        }

        float level = 0.0f;
        int mode = 1;
        bool on = true;
        VuView view;
    };

    juce::Point<float> along (juce::Point<float> pivot, float radius, float angle)
    {
        // Angle 0 points straight up from the pivot and positive angles lean right, since y grows
        // downward; e.g. radius 60 at angle 0 from (194, 170.54) lands on (194, 110.54).
        return { pivot.x + radius * std::sin (angle), pivot.y - radius * std::cos (angle) };
    }

    juce::Colour pixelAt (const juce::Image& image, juce::Point<float> p)
    {
        return image.getPixelAt ((int) p.x, (int) p.y);
    }
}

//==============================================================================
TEST (VuView, GeometryOfThePictureArea)
{
    // The scale sits 14 px in from the window's left and 13 px below its top, with the pivot on
    // the centre line at x = 194.
    const auto G = VuView::geometryFor ({ 0.0f, 0.0f, 388.0f, 238.0f });

    EXPECT_NEAR (G.window.getX(), 65.96f, 1.0e-3f);
    EXPECT_NEAR (G.window.getY(), 14.28f, 1.0e-3f);
    EXPECT_NEAR (G.window.getWidth(), 256.08f, 1.0e-3f);
    EXPECT_NEAR (G.window.getHeight(), 178.26f, 1.0e-3f);
    EXPECT_NEAR (G.scale.getX(), 79.96f, 1.0e-3f);
    EXPECT_NEAR (G.scale.getY(), 27.28f, 1.0e-3f);
    EXPECT_NEAR (G.scale.getWidth(), 228.08f, 1.0e-3f);
    EXPECT_NEAR (G.scale.getHeight(), 142.26f, 1.0e-3f);
    EXPECT_NEAR (G.pivot.x, 194.0f, 1.0e-3f);
    EXPECT_NEAR (G.pivot.y, 170.54f, 1.0e-3f);
    EXPECT_NEAR (G.radius, 105.2724f, 1.0e-3f);
    // The base lies 27 px below the pivot.
    EXPECT_NEAR (G.base, 197.54f, 1.0e-3f);
}

TEST (VuView, TooSmallForItsWindowGivesAnEmptyPlate)
{
    // A bounds too small for the window collapses the scale to zero size rather than a negative
    // one, yet rendering still builds a cache of the full 30 px width.
    const auto G = VuView::geometryFor ({ 0.0f, 0.0f, 30.0f, 20.0f });
    EXPECT_EQ (G.scale.getWidth(), 0.0f);
    EXPECT_EQ (G.scale.getHeight(), 0.0f);

    VuView tiny;
    tiny.setBounds (0, 0, 30, 20);
    surfacetest::render (tiny, 1.0f);
    EXPECT_EQ (tiny.cache.getWidth(), 30);
}

TEST (VuView, ScaleMarksStandAtTheirAngles)
{
    // The spacing is not linear in dB: 0 dB stands at about 19.5 degrees, while the ends reach
    // -40.3 and +47.0.
    const std::pair<double, double> marks[] = { { -20.0, -40.345 }, { -10.0, -25.955 }, { -7.0, -17.274 },
                                                { -5.0, -9.577 },   { -3.0, 0.113 },    { -2.0, 5.861 },
                                                { -1.0, 12.312 },   { 0.0, 19.549 },    { 1.0, 27.669 },
                                                { 2.0, 36.780 },    { 3.0, 47.003 } };

    for (const auto& [dB, degrees] : marks)
        EXPECT_NEAR (juce::radiansToDegrees (VuView::angleForDecibels (dB)), degrees, 2.0e-3) << dB << " dB";

    // Level 0 and 1 give the stops at plus and minus 0.8203 rad, about 47 degrees. 1/1.4125 is the
    // amplitude of -3 dB relative to level 1, so level 1 sits at +3 dB and 1/1.4125 lands exactly
    // on 0 dB.
    EXPECT_NEAR (VuView::angleForLevel (0.0f), -0.8203048f, 1.0e-6f);
    EXPECT_NEAR (VuView::angleForLevel (1.0f), 0.8203048f, 1.0e-6f);
    EXPECT_NEAR (VuView::angleForLevel (1.0f / 1.4125f), VuView::angleForDecibels (0.0), 1.0e-6f);
    EXPECT_NEAR (VuView::angleForDecibels (0.0), 0.3411887f, 1.0e-6f);
}

TEST (VuView, CaptionsPerMode)
{
    // Only modes 1 to 5 have captions; zero, negative and larger modes all read METER OFF.
    const std::pair<int, const char*> captions[] = { { 1, "GAIN REDUCTION" }, { 2, "OUTPUT  +4" },  { 3, "OUTPUT  +10" },
                                                     { 4, "OUTPUT" },         { 5, "OUTPUT  +8" },  { 0, "METER OFF" },
                                                     { 6, "METER OFF" },      { -1, "METER OFF" } };

    for (const auto& [mode, caption] : captions)
        EXPECT_EQ (VuView::captionFor (mode), juce::String (caption)) << "mode " << mode;
}

TEST (VuView, InkFollowsTheFace)
{
    VuView view;

    // Every face but 2 and 5 inks in the same dark violet; those two ink in near black.
    for (const auto face : { 0, 1, 3, 4, 6, 7 })
    {
        view.face = face;
        EXPECT_EQ (view.inkColour(), juce::Colour (0xFF272338)) << face;
    }

    for (const auto face : { 2, 5 })
    {
        view.face = face;
        EXPECT_EQ (view.inkColour(), juce::Colour (0xFF07060B)) << face;
    }
}

//==============================================================================
TEST (VuView, EmptyProvidersReadAsAnIdleLitMeter)
{
    VuView view;
    view.setBounds (0, 0, 388, 238);
    const auto image = surfacetest::render (view, 1.0f);

    // With no providers set, the cache records the lamp as on and mode 1, and the needle rests at
    // the zero-level stop.
    EXPECT_TRUE (view.cachedOn);
    EXPECT_EQ (view.cachedMode, 1);

    const auto G = VuView::geometryFor ({ 0.0f, 0.0f, 388.0f, 238.0f });
    EXPECT_TRUE (isReddish (pixelAt (image, along (G.pivot, 60.0f, -0.8203048f))));
    EXPECT_FALSE (isReddish (pixelAt (image, along (G.pivot, 60.0f, 0.0f))));
}

TEST (VuView, NeedleFollowsTheLevel)
{
    Meter m;
    const auto G = VuView::geometryFor ({ 0.0f, 0.0f, 388.0f, 238.0f });

    // Left stop, 0 dB and full scale; the check 0.3 rad to the side shows the red belongs to a
    // thin needle, not a broad area.
    for (const auto level : { 0.0f, 1.0f / 1.4125f, 1.0f })
    {
        m.level = level;
        const auto image = surfacetest::render (m.view, 1.0f);
        const auto angle = VuView::angleForLevel (level);

        EXPECT_TRUE (isReddish (pixelAt (image, along (G.pivot, 60.0f, angle)))) << level;
        EXPECT_TRUE (isReddish (pixelAt (image, along (G.pivot, 100.0f, angle)))) << level;
        EXPECT_FALSE (isReddish (pixelAt (image, along (G.pivot, 60.0f, angle + 0.3f)))) << level;
    }
}

TEST (VuView, NeedleBeyondTheScaleIsCutByThePlate)
{
    Meter m;
    m.level = 3.0f; // swings almost straight down, out of the plate
    const auto G = VuView::geometryFor ({ 0.0f, 0.0f, 388.0f, 238.0f });
    const auto image = surfacetest::render (m.view, 1.0f);
    const auto angle = VuView::angleForLevel (3.0f);

    // Level 3 maps past the right stop, and the part 60 px out falls outside the plate, where
    // nothing red shows.
    EXPECT_FALSE (isReddish (pixelAt (image, along (G.pivot, 60.0f, angle))));
}

TEST (VuView, PlateShowsTheLamp)
{
    Meter m;
    const juce::Point<float> bare { 100.0f, 150.0f }; // on the plate, clear of scale, glow and needle

    // Lamp on gives a warm cream and lamp off a greyer tone at the same bare point.
    EXPECT_TRUE (near (pixelAt (surfacetest::render (m.view, 1.0f), bare), 0xFFF6E8C2));

    m.on = false;
    EXPECT_TRUE (near (pixelAt (surfacetest::render (m.view, 1.0f), bare), 0xFFB7AE99));
}

TEST (VuView, ScaleNumbersAboveZeroAreRed)
{
    Meter m;
    // Rendered at 4x, so logical points are multiplied by 4, and the 57 by 57 scan at radius plus
    // 19 covers a numeral's area.
    const auto image = surfacetest::render (m.view, 4.0f);
    const auto G = VuView::geometryFor ({ 0.0f, 0.0f, 388.0f, 238.0f });

    auto countRed = [&] (double dB)
    {
        const auto centre = along (G.pivot, G.radius + 19.0f, VuView::angleForDecibels (dB)) * 4.0f;
        int red = 0;

        for (int y = -28; y <= 28; ++y)
            for (int x = -28; x <= 28; ++x)
                red += isReddish (image.getPixelAt ((int) centre.x + x, (int) centre.y + y)) ? 1 : 0;

        return red;
    };

    EXPECT_GT (countRed (2.0), 20);
    // -10 dB is left of zero, so its number must show no red at all.
    EXPECT_EQ (countRed (-10.0), 0);
}

//==============================================================================
TEST (VuView, CacheIsKeptWhileOnlyTheLevelMoves)
{
    Meter m;
    surfacetest::render (m.view, 1.0f);
    // The cache is compared with juce::Image equality, which means the same shared pixel data, not
    // merely equal pixels.
    const auto first = m.view.cache;

    m.level = 0.6f;
    surfacetest::render (m.view, 1.0f);
    EXPECT_TRUE (m.view.cache == first);
}

// A change of mode or lamp rebuilds the cache once; the next render with nothing changed keeps the
// rebuilt one.
TEST (VuView, CacheIsRenderedAgainOnceForModeOrLamp)
{
    Meter m;
    surfacetest::render (m.view, 1.0f);
    const auto first = m.view.cache;

    m.mode = 4;
    surfacetest::render (m.view, 1.0f);
    const auto afterMode = m.view.cache;
    EXPECT_FALSE (afterMode == first);
    EXPECT_EQ (m.view.cachedMode, 4);

    surfacetest::render (m.view, 1.0f);
    EXPECT_TRUE (m.view.cache == afterMode);

    m.on = false;
    surfacetest::render (m.view, 1.0f);
    const auto afterLamp = m.view.cache;
    EXPECT_FALSE (afterLamp == afterMode);
    EXPECT_FALSE (m.view.cachedOn);

    surfacetest::render (m.view, 1.0f);
    EXPECT_TRUE (m.view.cache == afterLamp);
}

TEST (VuView, CacheFollowsThePhysicalPixelScale)
{
    // The cache scales with the pixel scale but never drops below one pixel per logical point, so
    // 0.5 keeps 388 by 238.
    const std::pair<float, juce::Point<int>> cases[] = { { 1.0f, { 388, 238 } },
                                                          { 2.0f, { 776, 476 } },
                                                          { 0.5f, { 388, 238 } },
                                                          { 1.5f, { 582, 357 } } };

    for (const auto& [pixelScale, size] : cases)
    {
        Meter m;
        surfacetest::render (m.view, pixelScale);
        EXPECT_EQ (m.view.cache.getWidth(), size.x) << pixelScale;
        EXPECT_EQ (m.view.cache.getHeight(), size.y) << pixelScale;
    }
}

TEST (VuView, ResizeDropsTheCache)
{
    Meter m;
    surfacetest::render (m.view, 1.0f);
    ASSERT_TRUE (m.view.cache.isValid());

    m.view.setSize (200, 120);
    // Resizing drops the cache at once, before any paint.
    EXPECT_FALSE (m.view.cache.isValid());

    surfacetest::render (m.view, 1.0f);
    EXPECT_EQ (m.view.cache.getWidth(), 200);
    EXPECT_EQ (m.view.cache.getHeight(), 120);
}

//==============================================================================
TEST (VuView, OrnamentsUnderThePlateFollowTheFace)
{
    const auto G = VuView::geometryFor ({ 0.0f, 0.0f, 388.0f, 238.0f });
    // Halfway between the window bottom (192.54) and the scale bottom (169.54), about y = 181.04,
    // below the plate.
    const auto yM = (G.window.getBottom() + G.scale.getBottom()) * 0.5f;

    Meter storm;
    storm.view.face = (int) cardui::Energy::yellow;
    const auto stormImage = surfacetest::render (storm.view, 1.0f);
    // The yellow energy disc, left of its bolt glyph.
    EXPECT_TRUE (near (pixelAt (stormImage, { G.scale.getX() + 17.0f - 5.0f, yM + 1.0f }), 0xFFF5C518, 40));

    Meter night;
    night.view.face = (int) cardui::Energy::dark;
    const auto nightImage = surfacetest::render (night.view, 1.0f);
    // The golden ring, between its hole and its rim.
    EXPECT_TRUE (near (pixelAt (nightImage, { G.scale.getX() + 17.0f + 0.5f, yM - 4.8f }), 0xFFFFD23F, 40));
    EXPECT_FALSE (near (pixelAt (nightImage, { G.scale.getX() + 17.0f + 0.5f, yM + 0.5f }), 0xFFFFD23F, 40));

    Meter steel;
    const auto steelImage = surfacetest::render (steel.view, 1.0f);
    // About 132.4, or 61.6 px left of the scale's centre.
    const auto cheekX = G.scale.getCentreX() - 0.27f * G.scale.getWidth();
    EXPECT_TRUE (near (pixelAt (steelImage, { cheekX - 11.5f, yM }), 0xFFFF9FB8, 40));
    // The same point in the night meter is not pink, so the pink ornament belongs to the steel
    // face alone.
    EXPECT_FALSE (near (pixelAt (nightImage, { cheekX - 11.5f, yM }), 0xFFFF9FB8, 40));
}
