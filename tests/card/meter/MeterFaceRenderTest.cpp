#include "card/meter/VuNightFace.h"
#include "card/meter/VuView.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>

using cardui::VuView;

namespace
{
    constexpr int cardW = 388;
    constexpr int cardH = 238;

    enum class Face
    {
        steel,
        night,
        storm
    };

    juce::Image blank (int w, int h)
    {
        return { juce::Image::ARGB, w, h, true };
    }

    void configure (VuView& view, int face, int w, int h, bool on, int mode)
    {
        view.face = face;
        view.on = [on] { return on; };
        view.mode = [mode] { return mode; };
        view.setSize (w, h);
    }

    /** The whole meter as the card paints it: cached static layer plus needle. */
    juce::Image renderMeter (int face, int w, int h, bool on = true, int mode = 1)
    {
        VuView view;
        configure (view, face, w, h, on, mode);

        auto image = blank (w, h);
        juce::Graphics g (image);
        view.paint (g);
        return image;
    }

    /** Only the static layer (face, window, scale, caption). */
    juce::Image renderStatic (int face, int w, int h, bool on = true, int mode = 1)
    {
        VuView view;
        configure (view, face, w, h, on, mode);

        auto image = blank (w, h);
        juce::Graphics g (image);
        view.paintStatic (g, on, mode);
        return image;
    }

    /** One face painter alone, inked as that face's meter inks it. */
    juce::Image renderFace (Face which, int w, int h)
    {
        VuView view;
        configure (view, which == Face::night ? 2 : which == Face::storm ? 5 : 1, w, h, true, 1);

        const auto G = VuView::geometryFor (view.getLocalBounds().toFloat());
        auto image = blank (w, h);
        juce::Graphics g (image);

        if (which == Face::night)
            view.paintNight (g, G);
        else if (which == Face::storm)
            view.paintStorm (g, G);
        else
            view.paintSteel (g, G);

        return image;
    }

    using PixelFilter = std::function<bool (int, int)>;

    /** How many pixels (among those the filter keeps) differ, and the largest channel difference. */
    struct Difference
    {
        int pixels = 0;
        int largest = 0;
    };

    Difference compare (const juce::Image& a, const juce::Image& b, const PixelFilter& keep = {})
    {
        Difference d;
        const juce::Image::BitmapData da (a, juce::Image::BitmapData::readOnly);
        const juce::Image::BitmapData db (b, juce::Image::BitmapData::readOnly);

        for (int y = 0; y < a.getHeight(); ++y)
        {
            for (int x = 0; x < a.getWidth(); ++x)
            {
                if (keep && ! keep (x, y))
                    continue;

                const auto ca = da.getPixelColour (x, y);
                const auto cb = db.getPixelColour (x, y);

                if (ca.getARGB() == cb.getARGB())
                    continue;

                ++d.pixels;
                d.largest = std::max ({ d.largest,
                                        std::abs ((int) ca.getAlpha() - (int) cb.getAlpha()),
                                        std::abs ((int) ca.getRed() - (int) cb.getRed()),
                                        std::abs ((int) ca.getGreen() - (int) cb.getGreen()),
                                        std::abs ((int) ca.getBlue() - (int) cb.getBlue()) });
            }
        }

        return d;
    }

    // Left and right of the window, its feet and its shadow only the face is drawn.
    bool besideTheWindow (int x, int)
    {
        return x < 60 || x >= 336;
    }
}

//==============================================================================
TEST (MeterFaceRender, EachFaceRendersTheSameEveryTime)
{
    for (const auto face : { 1, 2, 5 })
    {
        for (const auto size : { juce::Point<int> (cardW, cardH), juce::Point<int> (301, 177) })
        {
            const auto first = renderMeter (face, size.x, size.y);
            const auto second = renderMeter (face, size.x, size.y);
            EXPECT_EQ (compare (first, second).pixels, 0) << "face " << face << " at " << size.toString();
        }
    }
}

TEST (MeterFaceRender, TinyMetersStillPaint)
{
    for (const auto face : { 1, 2, 5 })
    {
        for (const auto size : { juce::Point<int> (1, 1), juce::Point<int> (12, 8), juce::Point<int> (60, 1) })
        {
            // Whatever the size, the face's sky covers the whole meter.
            const auto image = renderMeter (face, size.x, size.y);
            EXPECT_EQ (image.getPixelAt (0, 0).getAlpha(), 255) << "face " << face << " at " << size.toString();
            EXPECT_EQ (image.getPixelAt (size.x - 1, size.y - 1).getAlpha(), 255);
        }
    }
}

TEST (MeterFaceRender, FaceIgnoresTheLampAndTheCaption)
{
    const auto G = VuView::geometryFor ({ 0.0f, 0.0f, (float) cardW, (float) cardH });
    const auto plate = G.scale.expanded (4.0f);
    const auto outsidePlate = [plate] (int x, int y) { return ! plate.contains ((float) x + 0.5f, (float) y + 0.5f); };

    struct Setting
    {
        bool on;
        int mode;
    };

    for (const auto face : { 1, 2, 5 })
    {
        const auto reference = renderStatic (face, cardW, cardH, true, 1);

        for (const auto s : { Setting { false, 1 }, Setting { true, 3 }, Setting { false, 0 }, Setting { true, 5 } })
        {
            const auto other = renderStatic (face, cardW, cardH, s.on, s.mode);
            EXPECT_EQ (compare (reference, other, outsidePlate).pixels, 0)
                << "face " << face << ", on " << s.on << ", mode " << s.mode;

            // The plate itself does change, so the comparison above is not vacuous.
            EXPECT_GT (compare (reference, other).pixels, 0);
        }
    }
}

TEST (MeterFaceRender, EnergyPicksTheFace)
{
    const auto steel = renderFace (Face::steel, cardW, cardH);
    const auto night = renderFace (Face::night, cardW, cardH);
    const auto storm = renderFace (Face::storm, cardW, cardH);

    struct Case
    {
        int face;
        Face expected;
    };

    const Case cases[] = {
        { 0, Face::steel }, { 1, Face::steel }, { 2, Face::night }, { 3, Face::steel },
        { 4, Face::steel }, { 5, Face::storm }, { 6, Face::steel }, { -1, Face::steel },
    };

    for (const auto& c : cases)
    {
        const auto meter = renderStatic (c.face, cardW, cardH);

        const auto vsSteel = compare (meter, steel, besideTheWindow).pixels;
        const auto vsNight = compare (meter, night, besideTheWindow).pixels;
        const auto vsStorm = compare (meter, storm, besideTheWindow).pixels;

        EXPECT_EQ (vsSteel == 0, c.expected == Face::steel) << "face " << c.face;
        EXPECT_EQ (vsNight == 0, c.expected == Face::night) << "face " << c.face;
        EXPECT_EQ (vsStorm == 0, c.expected == Face::storm) << "face " << c.face;
    }

    // The cached meter shows the same background.
    EXPECT_EQ (compare (renderMeter (2, cardW, cardH), night, besideTheWindow).pixels, 0);
}

TEST (MeterFaceRender, GroundAndSkyColoursOfEachFace)
{
    const auto steel = renderFace (Face::steel, cardW, cardH);
    const auto night = renderFace (Face::night, cardW, cardH);
    const auto storm = renderFace (Face::storm, cardW, cardH);

    // Deep in the ground, away from flowers and the crest's shading.
    EXPECT_EQ (steel.getPixelAt (2, cardH - 2).getARGB(), 0xFFC8CDEAu);
    EXPECT_EQ (night.getPixelAt (2, cardH - 2).getARGB(), 0xFF08070Cu);
    EXPECT_EQ (storm.getPixelAt (2, cardH - 2).getARGB(), 0xFF08070Cu);

    // The sky left of the window: pale for steel, near black for the other two.
    const auto meanBrightness = [] (const juce::Image& image)
    {
        double sum = 0.0;

        for (int y = 0; y < 180; ++y)
            for (int x = 0; x < 60; ++x)
                sum += image.getPixelAt (x, y).getPerceivedBrightness();

        return sum / (180.0 * 60.0);
    };

    EXPECT_GT (meanBrightness (steel), 0.75);
    EXPECT_LT (meanBrightness (night), 0.3);
    EXPECT_LT (meanBrightness (storm), 0.3);
}

TEST (MeterFaceRender, NightMoonIsWhereItsGeometrySaysIt)
{
    const auto night = renderFace (Face::night, cardW, cardH);
    const auto moon = cardui::nightMoonFor (VuView::geometryFor ({ 0.0f, 0.0f, (float) cardW, (float) cardH }));
    const auto r = moon.radius;
    const auto at = [&] (float fx, float fy) { return night.getPixelAt ((int) (moon.centre.x + fx * r), (int) (moon.centre.y + fy * r)); };

    // Inside the crescent, clear of its golden rim and its ink.
    EXPECT_EQ (at (-0.696f, 0.4875f).getARGB(), 0xFFFFF1A8u);
    EXPECT_EQ (at (-0.55f, 0.6f).getARGB(), 0xFFFFF1A8u);

    // In the bite and beyond the disc there is only sky and glow.
    for (const auto p : { at (0.43f, -0.23f), at (0.0f, -1.6f), at (-1.6f, 0.0f) })
        EXPECT_LT (p.getPerceivedBrightness(), 0.5f);
}

TEST (MeterFaceRender, StormCloudSeedsThatTruncateAlikeDrawTheSameCloud)
{
    const auto renderCloud = [] (float seed)
    {
        VuView view;
        view.face = 5;
        auto image = blank (160, 120);
        juce::Graphics g (image);
        view.stormCloud (g, { 80.0f, 70.0f }, 110.0f, true, seed, true);
        return image;
    };

    const auto seven = renderCloud (7.0f);

    // Only the ink's wobble phase follows the unscaled seed, which nudges a few edge pixels;
    // the circles themselves are the same.
    const auto close = compare (seven, renderCloud (7.004f));
    EXPECT_LT (close.pixels, 200);
    EXPECT_LE (close.largest, 32);

    const auto apart = compare (seven, renderCloud (7.01f));
    EXPECT_GT (apart.pixels, 1000) << apart.largest;
    EXPECT_GT (apart.largest, 100);
}

TEST (MeterFaceRender, StormImpactAndBigGhostSitWhereTheRightBoltLands)
{
    const auto storm = renderFace (Face::storm, cardW, cardH);

    // The impact star at (343.38, 189.54), filled pale yellow at its heart.
    EXPECT_EQ (storm.getPixelAt (343, 189).getARGB(), 0xFFFFF3B0u);

    // The lit cloud about (349.2, 59.5), between the big ghost's eyes and its grin.
    EXPECT_EQ (storm.getPixelAt (349, 60).getARGB(), 0xFF38354Du);
}
